/*
 * Sums vertices over a mesh's groups and looks groups up by exact name, the first match winning.
 */
#include "platform/render/ModelMesh.h"

namespace hg {

size_t ModelMesh::VertexCount() const {
  size_t n = 0;
  for (const MeshGroup& g : groups) n += g.vertices.size();
  return n;
}

const MeshGroup* ModelMesh::FindGroup(const std::string& groupName) const {
  for (const MeshGroup& g : groups) {
    if (g.name == groupName) return &g;
  }
  return nullptr;
}

}  // namespace hg
