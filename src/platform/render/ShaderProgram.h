#pragma once
// A linked GLSL program (RAII) with cached uniform locations.
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/scene/Result.h"

namespace hg {

class ShaderProgram {
 public:
  /// Compiles and links; fails with the stage and the driver's log.
  static Result<std::unique_ptr<ShaderProgram>> Build(const std::string& name, const std::string& vertex,
                                                      const std::string& fragment);
  /// Lets the driver drop what its shader compiler keeps between builds
  /// (Mesa keeps its library of GLSL built-in functions, megabytes, from
  /// the first compile on) and gives the heap's freed pages back to the
  /// system. The next Build loads it again. Needs a current context.
  static void ReleaseCompiler();
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void Use() const;
  /// Uniform setters; a uniform the driver optimised away is ignored.
  void Set(const char* uniform, const glm::mat4& m);
  void Set(const char* uniform, const glm::vec4& v);
  void Set(const char* uniform, const glm::vec3& v);
  void Set(const char* uniform, const glm::vec2& v);
  void Set(const char* uniform, float f);
  void Set(const char* uniform, int i);

 private:
  ShaderProgram() = default;
  int Location(const char* uniform);
  unsigned id_ = 0;
  std::map<std::string, int, std::less<>> locations_;
};

}  // namespace hg
