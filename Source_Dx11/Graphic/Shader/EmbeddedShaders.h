#pragma once
// The GLSL sources of this folder, embedded at build time (the build generates the table).

#include <cstddef>
#include <cstdint>

struct EmbeddedShader {
    const char* m_Tag; // four characters
    std::uint32_t m_Variant;
    bool m_Pixel;
    const char* m_Source;
};

// kEmbeddedShaderCount entries, then an empty one.
extern const EmbeddedShader kEmbeddedShaders[];
extern const std::size_t kEmbeddedShaderCount;

// The source of a tag, variant and stage; null when the build has none.
const EmbeddedShader* FindEmbeddedShader(const char* tag, std::uint32_t variant, bool pixel);

// A shared body of this folder ("NAME.glsl.inc"), its own includes pulled in.
struct EmbeddedInclude {
    const char* m_Name;
    const char* m_Source;
};
// Ends with an entry of empty name.
extern const EmbeddedInclude kEmbeddedIncludes[];
// Null when the build has no such file.
const char* FindEmbeddedInclude(const char* name);
