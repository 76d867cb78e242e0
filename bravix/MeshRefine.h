#pragma once

#include "bravix/Mesh.h"

// Splits the triangles of the mesh until no edge is longer than `maxEdge`.
// An edge is split at its midpoint, shared by the triangles on both sides,
// so a mesh without cracks stays so; windings are kept, and the new vertices
// get the normalised mean of their edge's normals. A `maxEdge` that is not
// positive leaves the mesh as it is.
void refineMesh(Mesh& mesh, double maxEdge);
