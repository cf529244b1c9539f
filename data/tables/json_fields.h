#pragma once
// Lenient reading of stored and authored JSON objects. A missing key keeps the field's
// default (tables filled from the sheet leave cells empty); a key of the wrong type also
// keeps the default, but is logged and marks the read faulty so a caller can keep the
// original text aside.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "data/tables/mode_name.h"
#include "engine/core/json.h"
#include "engine/core/math.h"

class FieldReader {
  public:
    // context names the object in log lines ("GamePlayConfigs row 3").
    FieldReader(const eng::Json& object, std::string context);

    bool isObject() const { return object_.is_object(); }
    bool faulty() const { return faulty_; }
    // Logs a fault of this object and marks the read faulty.
    void fault(std::string_view what);
    // Marks the read faulty without a log line (a nested reader already logged).
    void markFaulty() { faulty_ = true; }

    FieldReader& field(const char* key, int32_t& out);
    FieldReader& field(const char* key, bool& out);
    FieldReader& field(const char* key, float& out);
    FieldReader& field(const char* key, std::string& out);
    FieldReader& field(const char* key, eng::Color& out);
    FieldReader& field(const char* key, ModeName& out);
    FieldReader& field(const char* key, UnlockType& out);
    FieldReader& field(const char* key, std::vector<int32_t>& out);
    FieldReader& field(const char* key, std::vector<std::string>& out);

    // A field that identifies the object (a row's id): false, logged, when it is missing
    // or unusable, as a defaulted key would alias another row.
    template <typename T> bool requiredField(const char* key, T& out) {
        if (!isObject()) return false;
        if (!find(key)) {
            fault(fmt::format("has no \"{}\"", key));
            return false;
        }
        const bool before = faulty_;
        faulty_ = false;
        field(key, out);
        const bool ok = !faulty_;
        faulty_ = before || !ok;
        return ok;
    }

    // The array under key, or null when it is missing (default kept) or not an array
    // (logged as a fault).
    const eng::Json* array(const char* key);
    const std::string& context() const { return context_; }

  private:
    const eng::Json* find(const char* key) const;
    void wrongType(const char* key, const char* expected);

    const eng::Json& object_;
    std::string context_;
    bool faulty_ = false;
};

// An int32 from a JSON number (integral floats such as 5.0 accepted); false when the
// value is not a number, not integral or out of range.
bool jsonToInt32(const eng::Json& value, int32_t& out);

// Colours are written as {"r","g","b","a"} floats; "#RRGGBB" and "#RRGGBBAA" are read too.
eng::Json colorToJson(const eng::Color& color);
