// Shader sources of the GLES renderer.
#include "engine/render/gl_internal.h"

namespace eng::gl {

namespace {

// Lights each vertex and hands the fragment stage a finished colour. Skinning comes first, in
// object space, then the instance's model matrix; normals use the inverse transpose so uneven
// scaling does not tilt them. Ambient blends by the normal's height: a sideways normal (N.y = 0)
// gets half ground, half sky. i_emissive.a mixes between plain white light (0) and computed light
// (1). The palette length of 32 is written out here, so it must change together with kMaxBones.
const char* kMeshVs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_bone;
layout(location = 5) in vec4 a_weight;
layout(location = 6) in vec4 i_m0;
layout(location = 7) in vec4 i_m1;
layout(location = 8) in vec4 i_m2;
layout(location = 9) in vec4 i_m3;
layout(location = 10) in vec4 i_tint;
layout(location = 11) in vec4 i_emissive;
uniform mat4 u_viewProj;
uniform vec3 u_lightDir;   // towards the light
uniform vec3 u_lightColor;
uniform vec3 u_ambSky;
uniform vec3 u_ambGround;
uniform vec3 u_eye;
#ifdef SKINNED
uniform mat4 u_bones[32];
#endif
out vec4 v_color;
out vec2 v_uv;
out float v_depth; // metres in front of the eye: linear across a triangle, so fog is exact per pixel
#ifdef POINT_LIGHTS
out vec3 v_world;
out vec3 v_normal;
out vec3 v_base; // the surface colour the point lights scale (black when unlit)
#endif
void main() {
    mat4 model = mat4(i_m0, i_m1, i_m2, i_m3);
    vec4 p = vec4(a_position, 1.0);
    vec3 n = a_normal;
#ifdef SKINNED
    ivec4 b = ivec4(a_bone);
    mat4 skin = u_bones[b.x] * a_weight.x + u_bones[b.y] * a_weight.y + u_bones[b.z] * a_weight.z +
                u_bones[b.w] * a_weight.w;
    p = skin * p;
    n = mat3(skin) * n;
#endif
    vec4 world = model * p;
    vec3 N = normalize(transpose(inverse(mat3(model))) * n);
    float diffuse = max(dot(N, u_lightDir), 0.0);
    vec3 ambient = mix(u_ambGround, u_ambSky, N.y * 0.5 + 0.5);
    vec3 light = mix(vec3(1.0), ambient + u_lightColor * diffuse, i_emissive.a);
    vec4 base = i_tint * a_color;
    v_color = vec4(base.rgb * light + i_emissive.rgb, base.a);
    v_uv = a_uv;
    gl_Position = u_viewProj * world;
    v_depth = gl_Position.w;
#ifdef POINT_LIGHTS
    v_world = world.xyz;
    v_normal = N;
    v_base = base.rgb * i_emissive.a;
#endif
}
)";

// Order matters: point lights are added before the texture multiplies, so the texture colours
// their light too, and fog comes last. Linear fog from 50 to 150 m has u_fog.y = 0.01, so a depth
// of 100 keeps half the colour. At half a point light's range q is 0.75 and the falloff 0.5625.
// For ROUND, r is 0 at the uv centre and 1 at the middle of each edge, so corners vanish;
// u_roundInner must stay below 1, as smoothstep needs rising edges.
const char* kMeshFs = R"(
precision highp float; // fog distances reach hundreds of metres
in vec4 v_color;
in vec2 v_uv;
in float v_depth;
uniform sampler2D u_tex;
uniform vec3 u_fogColor;
uniform vec4 u_fog; // start, 1 / (end - start), density, mode (0 off, 1 linear, 2 exp)
uniform float u_roundInner;
#ifdef POINT_LIGHTS
in vec3 v_world;
in vec3 v_normal;
in vec3 v_base;
uniform vec4 u_pointPos[4];   // xyz world, w = 1 / range^2
uniform vec3 u_pointColor[4]; // colour x intensity
uniform int u_pointCount;
#endif
out vec4 o_color;
void main() {
    vec4 c = v_color;
#ifdef POINT_LIGHTS
    // Smooth to zero at the range: (1 - (d / range)^2)^2, times the surface's facing.
    vec3 n = normalize(v_normal);
    vec3 added = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        if (i >= u_pointCount) break;
        vec3 d = u_pointPos[i].xyz - v_world;
        float d2 = dot(d, d);
        float q = 1.0 - min(d2 * u_pointPos[i].w, 1.0);
        added += u_pointColor[i] * (q * q * max(dot(n, d) * inversesqrt(max(d2, 1e-6)), 0.0));
    }
    c.rgb += v_base * added;
#endif
    float fog = 1.0;
    if (u_fog.w > 0.5) {
        fog = u_fog.w > 1.5 ? exp(-u_fog.z * v_depth) : clamp(1.0 - (v_depth - u_fog.x) * u_fog.y, 0.0, 1.0);
    }
#ifdef TEXTURED
    c *= texture(u_tex, v_uv);
#endif
#ifdef ROUND
    // Soft dots (particles) and discs (blob shadows): fade out towards the rim, and
    // with distance instead of turning fog-coloured.
    float r = length(v_uv * 2.0 - 1.0);
    c.a *= (1.0 - smoothstep(u_roundInner, 1.0, r)) * fog;
#else
    c.rgb = mix(u_fogColor, c.rgb, fog);
#endif
    o_color = c;
}
)";

// Maps pixels with a top left origin to clip space, flipping y: on an 800x600 screen, pixel (200,
// 0) lands at (-0.5, 1). Its attribute slots are its own, with uv at 1 and colour at 2, so
// setVertexLayout does not fit it.
const char* kOverlayVs = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// With a texture, the vertex colour acts as a tint and its alpha scales the texture's.
const char* kOverlayFs = R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 o_color;
void main() {
#ifdef TEXTURED
    o_color = texture(u_tex, v_uv) * v_color;
#else
    o_color = v_color;
#endif
}
)";

// The sky: a screen-covering grid at the far plane whose vertex colours the CPU works
// out from each vertex's view ray, so a pixel costs only an interpolated colour. Only
// pixels no mesh covered pass the depth test.
const char* kSkyVs = R"(
layout(location = 0) in vec2 a_position; // normalised device coordinates
layout(location = 2) in vec4 a_color;
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = vec4(a_position, 1.0, 1.0);
}
)";

// Neither fog nor light is applied here; the vertex colours arrive finished.
const char* kSkyFs = R"(
precision mediump float;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

// Returns 0 and sets error on failure, in which case no shader object is left behind.
GLuint compile(GLenum type, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(type);
    // The null length array below tells GL that the source ends at its terminating zero.
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled, so an empty log still reads as a string. Longer logs are cut to 2047
        // characters.
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Both stages must be given the same header, since the defines decide which varyings exist on each
// side. The #version line has to be the first in the shader, so the sources carry none. Variant 3
// yields SKINNED and TEXTURED.
std::string header(int variant) {
    std::string h = "#version 300 es\n";
    if (variant & kSkinned) h += "#define SKINNED 1\n";
    if (variant & kTextured) h += "#define TEXTURED 1\n";
    if (variant & kRound) h += "#define ROUND 1\n";
    if (variant & kPointLit) h += "#define POINT_LIGHTS 1\n";
    return h;
}

} // namespace

// error is written only on failure. Each failing path deletes what was created before it, so the
// caller has nothing to release when the result is 0.
GLuint buildProgram(const std::string& vs, const std::string& fs, std::string& error) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// On failure out.program is 0 and the uniform locations keep their earlier values. The caller owns
// the program on success.
bool buildMeshProgram(int variant, MeshProgram& out, std::string& error) {
    const std::string h = header(variant);
    out.program = buildProgram(h + kMeshVs, h + kMeshFs, error);
    if (!out.program) return false;
    const GLuint p = out.program;
    // A uniform that the variant compiles out gives -1, and GL ignores uploads to -1, so the
    // caller can set uniforms without checking the variant.
    out.viewProj = glGetUniformLocation(p, "u_viewProj");
    out.lightDir = glGetUniformLocation(p, "u_lightDir");
    out.lightColor = glGetUniformLocation(p, "u_lightColor");
    out.ambSky = glGetUniformLocation(p, "u_ambSky");
    out.ambGround = glGetUniformLocation(p, "u_ambGround");
    out.eye = glGetUniformLocation(p, "u_eye");
    out.fog = glGetUniformLocation(p, "u_fog");
    out.fogColor = glGetUniformLocation(p, "u_fogColor");
    // An array's plain name gives the location of its first element, from which the whole palette
    // can be uploaded.
    out.bones = glGetUniformLocation(p, "u_bones");
    out.tex = glGetUniformLocation(p, "u_tex");
    out.roundInner = glGetUniformLocation(p, "u_roundInner");
    out.pointPos = glGetUniformLocation(p, "u_pointPos");
    out.pointColor = glGetUniformLocation(p, "u_pointColor");
    out.pointCount = glGetUniformLocation(p, "u_pointCount");
    return true;
}

// Without the texture flag u_tex is not used by the shader, so out.tex becomes -1.
bool buildOverlayProgram(bool textured, OverlayProgram& out, std::string& error) {
    const std::string h = header(textured ? kTextured : 0);
    out.program = buildProgram(h + kOverlayVs, h + kOverlayFs, error);
    if (!out.program) return false;
    out.screen = glGetUniformLocation(out.program, "u_screen");
    out.tex = glGetUniformLocation(out.program, "u_tex");
    return true;
}

// The sky sources declare no uniforms, so there are no locations to look up.
bool buildSkyProgram(SkyProgram& out, std::string& error) {
    const std::string h = header(0);
    out.program = buildProgram(h + kSkyVs, h + kSkyFs, error);
    if (!out.program) return false;
    return true;
}

} // namespace eng::gl
