// GPU copies of meshes and images, and the vertex layouts they use.
#include <cstddef>

#include "engine/core/log.h"
#include "engine/render/gl_internal.h"

namespace eng::gl {

namespace {
// An entry last used at frame 100 survives evict(700) and goes at evict(701).
constexpr int64_t kEvictAfterFrames = 600;

// Adding half before the cast rounds to nearest: 0.5 gives 128. The clamp keeps the result within
// a byte.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f);
}

// While a buffer is bound to GL_ARRAY_BUFFER, GL reads the pointer argument as a byte offset into
// it.
const void* offsetPtr(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}
} // namespace

// Records into the bound VAO and takes its data from the buffer bound to GL_ARRAY_BUFFER, so both
// must be bound before the call.
void setVertexLayout() {
    const GLsizei s = sizeof(Vertex);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, s, offsetPtr(offsetof(Vertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, s, offsetPtr(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, s, offsetPtr(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, s, offsetPtr(offsetof(Vertex, color)));
    glEnableVertexAttribArray(kBoneIndex);
    // Not normalised, unlike colour and weight: bone 7 must reach the shader as 7.0, which it
    // casts back to an integer.
    glVertexAttribPointer(kBoneIndex, 4, GL_UNSIGNED_BYTE, GL_FALSE, s, offsetPtr(offsetof(Vertex, bone)));
    glEnableVertexAttribArray(kBoneWeight);
    glVertexAttribPointer(kBoneWeight, 4, GL_UNSIGNED_BYTE, GL_TRUE, s, offsetPtr(offsetof(Vertex, weight)));
}

void setInstanceLayout(size_t offset) {
    const GLsizei s = sizeof(Instance);
    // A mat4 attribute takes four vec4 slots, one per column. The divisor of 1 moves each slot on
    // once per instance instead of once per vertex.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(kModel0 + i);
        glVertexAttribPointer(kModel0 + i, 4, GL_FLOAT, GL_FALSE, s, offsetPtr(offset + i * sizeof(Vec4)));
        glVertexAttribDivisor(kModel0 + i, 1);
    }
    glEnableVertexAttribArray(kTint);
    glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, s, offsetPtr(offset + offsetof(Instance, tint)));
    glVertexAttribDivisor(kTint, 1);
    glEnableVertexAttribArray(kEmissive);
    glVertexAttribPointer(kEmissive, 4, GL_FLOAT, GL_FALSE, s,
                          offsetPtr(offset + offsetof(Instance, emissive)));
    glVertexAttribDivisor(kEmissive, 1);
}

void setConstantInstance() {
    // A disabled array makes the shader read the constant set below. The enable flags belong to
    // the bound VAO, the constants to the context.
    for (GLuint i = kModel0; i <= kEmissive; ++i)
        glDisableVertexAttribArray(i);
    glVertexAttrib4f(kModel0 + 0, 1, 0, 0, 0);
    glVertexAttrib4f(kModel0 + 1, 0, 1, 0, 0);
    glVertexAttrib4f(kModel0 + 2, 0, 0, 1, 0);
    glVertexAttrib4f(kModel0 + 3, 0, 0, 0, 1);
    glVertexAttrib4f(kTint, 1, 1, 1, 1);
    glVertexAttrib4f(kEmissive, 0, 0, 0, 0); // unlit
}

// Missing normals, uvs and colours get defaults, so a mesh with short arrays still fills each
// Vertex.
void toVertices(const Mesh& mesh, std::vector<Vertex>& out) {
    out.resize(mesh.positions.size());
    for (size_t i = 0; i < out.size(); ++i) {
        Vertex& v = out[i];
        const Vec3& p = mesh.positions[i];
        const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : kUp;
        const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0);
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color{};
        // Weight 255 on bone 0 reads as 1.0, so a vertex without bone data follows bone 0 fully
        // instead of collapsing to zero in a skinned program.
        v = Vertex{{p.x, p.y, p.z}, {n.x, n.y, n.z},
                   {uv.x, uv.y},    {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)},
                   {0, 0, 0, 0},    {255, 0, 0, 0}};
        if (i < mesh.boneIndices.size()) {
            for (int k = 0; k < 4; ++k) {
                v.bone[k] = mesh.boneIndices[i][k];
                v.weight[k] =
                    toByte(i < mesh.boneWeights.size() ? mesh.boneWeights[i][k] : (k == 0 ? 1.0f : 0.0f));
            }
        }
    }
}

// --- textures

TextureCache::~TextureCache() {
    // The GL context must still be current when the cache is destroyed.
    for (auto& [id, e] : entries_)
        glDeleteTextures(1, &e.tex);
    if (white_) glDeleteTextures(1, &white_);
}

GLuint TextureCache::white() {
    if (!white_) {
        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

GLuint TextureCache::get(const Image& image, int64_t frame) {
    // Widened to size_t before multiplying so large sizes do not overflow int. A 2x2 image needs
    // 16 bytes.
    const size_t need = static_cast<size_t>(std::max(0, image.width)) * std::max(0, image.height) * 4;
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() < need) {
        static bool warned = false; // once: a broken image would flood the log each frame
        if (!warned)
            log::warn("image {} ({}x{}) has no usable pixels; drawn white", image.id, image.width,
                      image.height);
        warned = true;
        return white();
    }
    // Creates an empty entry on first sight; its tex of 0 leads to the upload below.
    Entry& e = entries_[image.id];
    e.lastUsed = frame;
    if (e.tex && e.version == image.version) return e.tex;
    // A new version reuses the texture name and only replaces its pixels and filter.
    if (!e.tex) glGenTextures(1, &e.tex);
    glBindTexture(GL_TEXTURE_2D, e.tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    // No mipmaps are uploaded, so the minifying filter must be one that needs none; GL's default
    // would leave the texture incomplete.
    const GLint filter = image.linearFilter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    e.version = image.version;
    return e.tex;
}

void TextureCache::evict(int64_t frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame - it->second.lastUsed > kEvictAfterFrames) {
            glDeleteTextures(1, &it->second.tex);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// --- meshes

MeshCache::~MeshCache() {
    for (auto& [id, m] : entries_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
}

// The pointer stays valid until evict drops the entry, since unordered_map does not move its
// elements. Null means there is nothing drawable.
GpuMesh* MeshCache::get(const Mesh& mesh, GLuint instanceBuffer, int64_t frame) {
    GpuMesh& g = entries_[mesh.id];
    g.lastUsed = frame;
    // Bad meshes also stop here, so validate and its warning run once per version. A hit ignores
    // instanceBuffer: the VAO keeps the one it was built with.
    if (g.version == mesh.version && (g.vao || g.bad)) return g.bad ? nullptr : &g;
    g.version = mesh.version;
    g.bad = !mesh.validate() || mesh.indices.empty();
    if (g.bad) return nullptr;
    // A new version refills the same three objects, and a mesh that turned bad keeps them for a
    // later good version.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    glBindVertexArray(g.vao);
    toVertices(mesh, scratch_);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(Vertex)), scratch_.data(),
                 GL_STATIC_DRAW);
    setVertexLayout();
    // The index buffer binding is stored in the VAO, so it must be made while the VAO is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // Attribute pointers capture the buffer bound at the time of the call, so this has to follow
    // setVertexLayout and precede setInstanceLayout.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    setInstanceLayout(0);
    glBindVertexArray(0);
    g.indexCount = GLsizei(mesh.indices.size());
    return &g;
}

void MeshCache::evict(int64_t frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame - it->second.lastUsed > kEvictAfterFrames) {
            // Entries that were bad from the start hold zero names, which GL's delete calls
            // ignore.
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace eng::gl
