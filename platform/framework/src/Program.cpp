/*
 * Builds a GLSL program from attached shader sources and sets its uniforms. The attach methods
 * only store text; compile() creates the GL objects, collects their logs and records whether
 * linking worked. Copies of a Program share one State, so compiling or releasing through one copy
 * affects the others, and the last copy to go releases the GL program. Before uniforms are set the
 * program must be linked and also bound, because glUniform calls act on the program in use.
 */
#include "Framework/OpenGL/Program.h"

#include "GLSupport.h"

#include <glm/gtc/type_ptr.hpp>

#include <vector>

namespace OpenGL {

namespace {

std::string shaderLog(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing null, so 1 means an empty log.
    if (length <= 1)
        return std::string();
    std::string text(size_t(length), '\0');
    glGetShaderInfoLog(shader, length, nullptr, &text[0]);
    // Cuts the text at the first null, dropping the terminator that GL wrote into the string.
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    return text;
}

std::string programLog(GLuint program)
{
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1)
        return std::string();
    std::string text(size_t(length), '\0');
    glGetProgramInfoLog(program, length, nullptr, &text[0]);
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    return text;
}

// The source with the prologue after its "#version" line, or after one of
// ours when it has none (GLSL 1.20 is what this layer targets).
std::string assemble(const std::string& source, const std::string& prologue)
{
    size_t start = source.find_first_not_of(" \t\r\n");
    // GLSL allows only comments and white space before #version, so the prologue cannot simply go
    // in front. A source starting with "#version 130" and the prologue "#define A" give the
    // version line, the define, then the rest.
    if (start != std::string::npos && source.compare(start, 8, "#version") == 0) {
        const size_t eol = source.find('\n', start);
        if (eol == std::string::npos)
            return source + "\n" + prologue + "\n";
        return source.substr(0, eol + 1) + prologue + "\n" + source.substr(eol + 1);
    }
    return "#version 120\n" + prologue + "\n" + source;
}

}  // namespace

struct Program::State {
    struct Source {
        unsigned int type;
        std::string text;
    };
    std::vector<Source> sources;
    unsigned int program = 0;
    bool linked = false;
    std::string log;

    ~State() { release(); }
    void release()
    {
        if (program && gl::hasContext())
            glDeleteProgram(program);
        program = 0;
        linked = false;
    }
};

Program::Program() : m(std::make_shared<State>()) {}
Program::~Program() = default;
Program::Program(const Program&) = default;
Program& Program::operator=(const Program&) = default;

const std::string& Program::log() const
{
    return m->log;
}

bool Program::isLinked() const
{
    return m->linked;
}

unsigned int Program::id() const
{
    return m->program;
}

// Sources stay stored after compile(), so the same program can be rebuilt with another prologue.
void Program::attachVertexShader(const std::string& source)
{
    m->sources.push_back({GL_VERTEX_SHADER, source});
}

void Program::attachFragmentShader(const std::string& source)
{
    m->sources.push_back({GL_FRAGMENT_SHADER, source});
}

bool Program::compile(const std::string& prologue)
{
    m->log.clear();
    m->linked = false;
    if (!gl::hasContext()) {
        m->log = "no current OpenGL context";
        return false;
    }
    if (m->sources.empty()) {
        m->log = "no shader attached";
        return false;
    }
    // Reached only with a context and at least one source, so the two early failures leave the
    // previous GL program in place, though no longer marked as linked.
    release();
    m->program = glCreateProgram();
    bool ok = true;
    std::vector<GLuint> shaders;
    for (const State::Source& s : m->sources) {
        const GLuint shader = glCreateShader(s.type);
        const std::string text = assemble(s.text, prologue);
        const char* data = text.c_str();
        glShaderSource(shader, 1, &data, nullptr);
        glCompileShader(shader);
        GLint status = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
        const std::string log = shaderLog(shader);
        if (!log.empty())
            m->log += (s.type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log + "\n";
        // A failed shader does not stop the loop, so the log gathers the errors of the others too.
        if (status != GL_TRUE)
            ok = false;
        glAttachShader(m->program, shader);
        shaders.push_back(shader);
    }
    if (ok) {
        glLinkProgram(m->program);
        GLint status = GL_FALSE;
        glGetProgramiv(m->program, GL_LINK_STATUS, &status);
        const std::string log = programLog(m->program);
        if (!log.empty())
            m->log += "link: " + log + "\n";
        ok = status == GL_TRUE;
    }
    for (GLuint shader : shaders) {
        // After linking, the program no longer needs its shader objects. They are detached as well
        // as deleted because GL keeps a deleted shader alive while it is attached.
        glDetachShader(m->program, shader);
        glDeleteShader(shader);
    }
    m->linked = ok;
    return ok;
}

void Program::bind() const
{
    if (m->program && gl::hasContext())
        glUseProgram(m->program);
}

void Program::unbind() const
{
    if (gl::hasContext())
        glUseProgram(0);
}

// Returns -1 without a linked program or a context, and GL itself gives -1 for names that are not
// active uniforms. The setUniform() overloads turn that into false.
int Program::uniformLocation(const std::string& name) const
{
    if (!m->linked || !gl::hasContext())
        return -1;
    return glGetUniformLocation(m->program, name.c_str());
}

bool Program::setUniform(const std::string& name, int value) const
{
    const int location = uniformLocation(name);
    if (location < 0)
        return false;
    glUniform1i(location, value);
    return true;
}

bool Program::setUniform(const std::string& name, float value) const
{
    const int location = uniformLocation(name);
    if (location < 0)
        return false;
    glUniform1f(location, value);
    return true;
}

bool Program::setUniform(const std::string& name, const glm::vec2& value) const
{
    const int location = uniformLocation(name);
    if (location < 0)
        return false;
    glUniform2fv(location, 1, glm::value_ptr(value));
    return true;
}

bool Program::setUniform(const std::string& name, const glm::vec4& value) const
{
    const int location = uniformLocation(name);
    if (location < 0)
        return false;
    glUniform4fv(location, 1, glm::value_ptr(value));
    return true;
}

bool Program::setUniform(const std::string& name, const glm::mat4& value) const
{
    const int location = uniformLocation(name);
    if (location < 0)
        return false;
    // GL_FALSE means no transposing: glm stores matrices column by column, as GL expects.
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
    return true;
}

void Program::release()
{
    m->release();
}

}  // namespace OpenGL
