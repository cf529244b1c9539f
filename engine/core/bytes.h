#pragma once
// Little binary writers and readers for the engine's own cache files (native byte order:
// the files are read back by the same build on the same machine). The reader never reads
// past its end: a short or damaged buffer turns ok() false and every later read zero.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

class ByteWriter {
  public:
    template <typename T> void put(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        bytes_.insert(bytes_.end(), p, p + sizeof(T));
    }
    void put(std::span<const uint8_t> b) {
        put(uint64_t(b.size()));
        bytes_.insert(bytes_.end(), b.begin(), b.end());
    }
    void put(std::string_view s) { put(std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size())); }
    template <typename T> void putArray(std::span<const T> a) {
        static_assert(std::is_trivially_copyable_v<T>);
        put(std::span(reinterpret_cast<const uint8_t*>(a.data()), a.size_bytes()));
    }
    std::vector<uint8_t>& bytes() { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
};

class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> b) : b_(b) {}
    template <typename T> T get() {
        static_assert(std::is_trivially_copyable_v<T>);
        T v{};
        if (take(sizeof(T))) std::memcpy(&v, b_.data() + at_ - sizeof(T), sizeof(T));
        return v;
    }
    // A length-prefixed run of bytes (empty when damaged).
    std::span<const uint8_t> bytes() {
        const uint64_t n = get<uint64_t>();
        if (!ok_ || n > b_.size() - at_) {
            ok_ = false;
            return {};
        }
        at_ += size_t(n);
        return b_.subspan(at_ - size_t(n), size_t(n));
    }
    std::string string() {
        const std::span<const uint8_t> s = bytes();
        return {reinterpret_cast<const char*>(s.data()), s.size()};
    }
    template <typename T> std::vector<T> array() {
        static_assert(std::is_trivially_copyable_v<T>);
        const std::span<const uint8_t> s = bytes();
        if (s.size() % sizeof(T) != 0) ok_ = false;
        std::vector<T> out(ok_ ? s.size() / sizeof(T) : 0);
        if (!out.empty()) std::memcpy(out.data(), s.data(), out.size() * sizeof(T));
        return out;
    }
    bool ok() const { return ok_; }
    bool atEnd() const { return at_ == b_.size(); }

  private:
    bool take(size_t n) {
        if (!ok_ || n > b_.size() - at_) return ok_ = false;
        at_ += n;
        return true;
    }
    std::span<const uint8_t> b_;
    size_t at_ = 0;
    bool ok_ = true;
};

} // namespace eng
