#pragma once

#include <Bnd_OBB.hxx>
#include <Standard_Handle.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include <memory>
#include <vector>

#include "shapes/PQP_Model.h"

class TViewShape;

// Kind of collision proxy; any other value builds a TopBox_FullOBB proxy.
enum TopBoxType : int {
    TopBox_FullOBB = 0, // one oriented box around the whole display shape
    TopBox_MeshOBBs = 1, // oriented boxes over the shape's mesh, permanent margin 30
    TopBox_MergedShape = 2, // the shape's CAD shapes merged into one compound
};

// Node of an oriented-box tree, in world coordinates at the proxy's
// placement (GetBoxTrsf). A node owns its children. An inner node without
// children counts as a box.
struct TObbNode {
    enum Kind : int { Inner = 0, BoxLeaf = 1, TriangleLeaf = 2 };

    int kind = Inner;
    Bnd_OBB obb;
    std::vector<std::unique_ptr<TObbNode>> children;
    // Triangles of a triangle leaf, three points each.
    std::vector<std::vector<gp_Pnt>> triangles;
};

// Collision proxy of one display shape: a simplified shape turned into a
// triangle model (GetBVH), margins for the host's distance checks, and an
// optional oriented-box tree for fast overlap tests.
//
// Frame: the model's triangles are in the display shape's own frame (as if
// its absolute placement were identity), for every kind; GetBoxTrsf places
// them in the world. Building never leaves a placement changed, exceptions
// included. The proxy owns its model and tree; it keeps no handle of its
// display shape. Lengths are in the model's unit (mm).
class TCollisionBox {
public:
    // Builds the proxy from the shape as it stands; writes the proxy shape
    // (compound, box solid or box compound) as the shape's entity shape.
    // Kernel exceptions pass to the caller.
    TCollisionBox(opencascade::handle<TViewShape> shape, TopBoxType type);
    TCollisionBox(const TCollisionBox&) = delete;
    TCollisionBox& operator=(const TCollisionBox&) = delete;
    ~TCollisionBox();

    // Triangle model, ids 0, 1, 2 ... across the proxy shape's faces. Begun
    // but not ended when the proxy shape has no triangles. Owned by the proxy.
    PQP_Model* GetBVH() { return pqpModel.get(); }
    TopBoxType GetBoxType() const { return boxType; }
    // Placement the proxy's geometry stands at.
    const gp_Trsf& GetBoxTrsf() const { return boxTrsf; }

    // Total margin (permanent plus current), at least 1e-10.
    double getDisMin() const;
    double GetPermanentExpand() const { return permanentExpand; }
    double GetCurrentExpand() const { return currentExpand; }
    // Adds `margin` to the permanent margin; the total never goes below 0.
    // With a tree, a change under 0.1 does nothing at all, and the boxes
    // grow (or shrink back) by the change.
    void PermanentExpand(double margin);
    // Sets the current margin to `margin` (at least 0). With a tree, a change
    // under 0.1 does nothing at all, and the boxes grow by the change.
    void Expand(double margin);

    // Whether the two proxies overlap. With a tree on both, the trees are
    // tested; otherwise the two triangle models at their placements, closer
    // than the sum of the two margins. A proxy without triangles cannot be
    // tested and counts as colliding. std::invalid_argument for null.
    bool CheckCollision(TCollisionBox* other);

    // Installs an oriented-box tree (world coordinates at GetBoxTrsf), taking
    // ownership; null removes the tree. The margins so far are applied to
    // its boxes. std::invalid_argument for a node of unknown kind or a
    // triangle of other than three points.
    void SetObbTree(std::unique_ptr<TObbNode> root);
    const TObbNode* GetObbTree() const { return obbRoot.get(); }
    // Moves the proxy to the placement `current`: the tree (if any) by
    // current * GetBoxTrsf()^-1, then the placement itself.
    void FollowPlacement(const gp_Trsf& current);

    // Display shapes of every box and triangle of the tree, breadth first,
    // each with a new identifier; empty without a tree.
    std::vector<opencascade::handle<TViewShape>> GetFaceBox();

private:
    // Sets a margin field to `value` (at least 0), resizing the tree's boxes.
    void setMargin(double& field, double value);
    void enlargeTree(double gap);

    double defaultExpand = 30.0;
    double permanentExpand = 0;
    double currentExpand = 0;
    gp_Trsf boxTrsf;
    TopBoxType boxType;
    std::unique_ptr<TObbNode> obbRoot;
    std::unique_ptr<PQP_Model> pqpModel;
};
