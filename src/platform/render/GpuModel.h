#pragma once
// A model's triangles in GPU memory (RAII): one vertex buffer holding every
// group one after another, and where each group lies in it. The vertices
// live only on the GPU; the CPU keeps the model's shape (groups, pivots,
// bounds, motion). Copies of the model are drawn instanced: their
// placement, tint and glow come from a buffer of InstanceData.
#include <cstddef>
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
  /// One drawn copy as the shaders read it: model matrix (column major),
  /// tint (rgba) and glow (rgb, then padding).
  struct InstanceData {
    float model[16];
    float tint[4];
    float glow[4];
  };

  /// Uploads `mesh`; needs a current GL context.
  explicit GpuModel(const ModelMesh& mesh);
  ~GpuModel();
  GpuModel(const GpuModel&) = delete;
  GpuModel& operator=(const GpuModel&) = delete;

  /// The model without its vertices (groups, pivots, bounds, motion).
  const ModelMesh& Mesh() const { return shape_; }
  const std::vector<Range>& Ranges() const { return ranges_; }
  /// Half the diagonal of the model's bounds, model units.
  float Radius() const { return radius_; }
  /// Vertices of every group together.
  int VertexCount() const { return vertexCount_; }
  /// Binds the vertex array with its copies read from `instances` (a GL
  /// buffer of InstanceData) starting at byte `offset`.
  void Bind(unsigned instances, size_t offset) const;

 private:
  ModelMesh shape_;
  std::vector<Range> ranges_;
  int vertexCount_ = 0;
  float radius_ = 0;
  unsigned vao_ = 0, vbo_ = 0;
};

}  // namespace hg
