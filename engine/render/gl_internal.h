#pragma once
// Internals of the GLES renderer shared by its source files (not for other modules).
#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/image.h"
#include "engine/render/mesh.h"

namespace eng::gl {

// Attribute slots shared by every mesh program.
enum Attrib : GLuint {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kColor = 3,
    kBoneIndex = 4,
    kBoneWeight = 5,
    kModel0 = 6, // 6..9: the instance's model matrix columns
    kTint = 10,
    kEmissive = 11, // rgb emissive, a: 1 lit, 0 unlit
};

struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
    uint8_t bone[4];
    uint8_t weight[4];
};

struct Instance {
    Mat4 model;
    Vec4 tint;
    Vec4 emissive;
};

// Mesh programs: bit flags of the variant. The point-lit ones are built on first use.
enum Variant : int { kSkinned = 1, kTextured = 2, kRound = 4, kPointLit = 8, kVariantCount = 16 };

struct MeshProgram {
    GLuint program = 0;
    GLint viewProj = -1, lightDir = -1, lightColor = -1, ambSky = -1, ambGround = -1, eye = -1, fog = -1,
          fogColor = -1, bones = -1, tex = -1, roundInner = -1, pointPos = -1, pointColor = -1,
          pointCount = -1;
};

struct OverlayProgram {
    GLuint program = 0;
    GLint screen = -1, tex = -1;
};

struct SkyProgram {
    GLuint program = 0;
};

// Compiles a program from vertex and fragment sources; 0 and error set on failure.
GLuint buildProgram(const std::string& vs, const std::string& fs, std::string& error);
bool buildMeshProgram(int variant, MeshProgram& out, std::string& error);
bool buildOverlayProgram(bool textured, OverlayProgram& out, std::string& error);
bool buildSkyProgram(SkyProgram& out, std::string& error);

// Points the vertex attributes 0..5 at a buffer of gl::Vertex.
void setVertexLayout();
// Points the instance attributes at offset (bytes) in the bound instance buffer.
void setInstanceLayout(size_t offset);
// Turns the instance attributes off and gives them constant identity values.
void setConstantInstance();

void toVertices(const Mesh& mesh, std::vector<Vertex>& out);

// GPU copies of Images and Meshes by id, re-uploaded when the version changes, dropped
// when unused for a while.
class TextureCache {
  public:
    ~TextureCache();
    GLuint get(const Image& image, int64_t frame);
    GLuint white();
    void evict(int64_t frame);

  private:
    struct Entry {
        GLuint tex = 0;
        uint32_t version = 0;
        int64_t lastUsed = 0;
    };
    std::unordered_map<uint64_t, Entry> entries_;
    GLuint white_ = 0;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint32_t version = 0;
    int64_t lastUsed = 0;
    bool bad = false; // failed validation at this version: skipped, logged once
};

class MeshCache {
  public:
    ~MeshCache();
    // The mesh's buffers, with the instance buffer's attributes bound to its VAO.
    GpuMesh* get(const Mesh& mesh, GLuint instanceBuffer, int64_t frame);
    void evict(int64_t frame);

  private:
    std::unordered_map<uint64_t, GpuMesh> entries_;
    std::vector<Vertex> scratch_;
};

} // namespace eng::gl
