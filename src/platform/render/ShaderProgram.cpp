/*
 * Turns a vertex and a fragment source into a linked program and sets its uniforms by name. Build
 * returns either a usable program or a message naming the shader and the step that failed. Set
 * writes to whichever program is current, so Use must come first. All of it needs a current GL
 * context.
 */
#include "platform/render/ShaderProgram.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/system/Heap.h"

namespace hg {
namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // At least one zeroed char, so an empty log still yields a valid empty string.
  std::vector<char> log(static_cast<size_t>(std::max(1, length)));
  if (program) {
    glGetProgramInfoLog(object, length, nullptr, log.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, log.data());
  }
  return log.data();
}

// Compiles one stage; 0 and a message on failure.
GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
  GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The log belongs to the shader object and must be read before the deletion.
    error = InfoLog(s, false);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

Result<std::unique_ptr<ShaderProgram>> ShaderProgram::Build(const std::string& name, const std::string& vertex,
                                                            const std::string& fragment) {
  std::string error;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) return Fail("shader " + name + ", vertex stage: " + error);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return Fail("shader " + name + ", fragment stage: " + error);
  }
  std::unique_ptr<ShaderProgram> p(new ShaderProgram());
  p->id_ = glCreateProgram();
  glAttachShader(p->id_, vs);
  glAttachShader(p->id_, fs);
  glLinkProgram(p->id_);
  // Attached shaders are only marked for deletion here; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p->id_, GL_LINK_STATUS, &ok);
  // The message is built before p goes out of scope, whose destructor then deletes the failed
  // program.
  if (!ok) return Fail("shader " + name + ", linking: " + InfoLog(p->id_, true));
  return p;
}

void ShaderProgram::ReleaseCompiler() {
  // ES, OpenGL 4.1 and the ES 2 compatibility extension have the call; a
  // desktop 3.3 driver without either keeps its compiler.
  if (epoxy_is_desktop_gl() && epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_ES2_compatibility")) return;
  glReleaseShaderCompiler();
  // The built-ins were made in one go and go in one go, so most of their
  // pages are whole and free now; glibc keeps such pages otherwise.
  Heap::Trim();
}

ShaderProgram::~ShaderProgram() {
  if (id_) glDeleteProgram(id_);
}

void ShaderProgram::Use() const { glUseProgram(id_); }

// Asks the driver once per name and keeps the answer, which holds because the program is linked
// only once, in Build. A name the program doesn't use gives -1, which is kept too; GL ignores
// writes to -1, so callers may set uniforms that one variant lacks.
int ShaderProgram::Location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it == locations_.end()) it = locations_.emplace(uniform, glGetUniformLocation(id_, uniform)).first;
  return it->second;
}

// GL_FALSE means no transposing: glm stores matrices by column, as GL expects.
void ShaderProgram::Set(const char* u, const glm::mat4& m) { glUniformMatrix4fv(Location(u), 1, GL_FALSE, glm::value_ptr(m)); }
void ShaderProgram::Set(const char* u, const glm::vec4& v) { glUniform4fv(Location(u), 1, glm::value_ptr(v)); }
void ShaderProgram::Set(const char* u, const glm::vec3& v) { glUniform3fv(Location(u), 1, glm::value_ptr(v)); }
void ShaderProgram::Set(const char* u, const glm::vec2& v) { glUniform2fv(Location(u), 1, glm::value_ptr(v)); }
void ShaderProgram::Set(const char* u, float f) { glUniform1f(Location(u), f); }
// Samplers take their texture unit through this overload; GL rejects a float for them, so pass the
// unit as an int.
void ShaderProgram::Set(const char* u, int i) { glUniform1i(Location(u), i); }

}  // namespace hg
