// A GLSL 1.20 shader program (vertex and fragment shaders).
//
// Shaders are kept as source text until compile(), which needs a current
// OpenGL context and builds and links the program in it. The program object
// belongs to that context's share group; release() or the destructor deletes
// it (when a context of the group is current). Failures never throw: compile()
// answers false and log() holds the compiler's and linker's messages.
#pragma once

#include "Framework/FrameworkExport.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace OpenGL {

class FRAMEWORK_EXPORT Program {
public:
    Program();
    ~Program();
    Program(const Program&);
    Program& operator=(const Program&);

    void attachVertexShader(const std::string& source);
    void attachFragmentShader(const std::string& source);

    // Compiles every attached shader and links them. `prologue` (may be
    // empty) is put in front of every source, after a "#version" line when
    // the source starts with one, e.g. "#define SMOOTH 1\n". Replaces a
    // program compiled before.
    bool compile(const std::string& prologue);
    // Messages of the last compile (empty when it went without any).
    const std::string& log() const;
    bool isLinked() const;
    unsigned int id() const;

    // glUseProgram(this) / glUseProgram(0).
    void bind() const;
    void unbind() const;

    // -1 when the program has no such active uniform.
    int uniformLocation(const std::string& name) const;
    // Set a uniform of the bound program; false when it does not exist.
    bool setUniform(const std::string& name, int value) const;
    bool setUniform(const std::string& name, float value) const;
    bool setUniform(const std::string& name, const glm::vec2& value) const;
    bool setUniform(const std::string& name, const glm::vec4& value) const;
    bool setUniform(const std::string& name, const glm::mat4& value) const;

    // Deletes the program object (needs the context); the sources stay.
    void release();

    struct State;

private:
    std::shared_ptr<State> m;
};

}  // namespace OpenGL
