#pragma once
// A model's triangles in GPU memory (RAII): one vertex buffer holding every
// group one after another, and where each group lies in it.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/ModelMesh.h"

namespace hg {

class GpuModel {
 public:
  struct Range {
    std::string group;
    Vec3 pivot;
    int first = 0;
    int count = 0;
  };

  /// Uploads `mesh`; needs a current GL context.
  explicit GpuModel(std::shared_ptr<const ModelMesh> mesh);
  ~GpuModel();
  GpuModel(const GpuModel&) = delete;
  GpuModel& operator=(const GpuModel&) = delete;

  const ModelMesh& Mesh() const { return *mesh_; }
  const std::vector<Range>& Ranges() const { return ranges_; }
  /// Binds the vertex array for drawing the ranges.
  void Bind() const;

 private:
  std::shared_ptr<const ModelMesh> mesh_;
  std::vector<Range> ranges_;
  unsigned vao_ = 0, vbo_ = 0;
};

}  // namespace hg
