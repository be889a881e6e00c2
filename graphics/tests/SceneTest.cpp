/*
 * Tests pivots, the scene tree and the nodes that change the world matrix. A recording renderer
 * stands in for the device: it keeps the current world matrix and logs camera calls, and probe
 * nodes copy that matrix when they are drawn. Comparing a probe's copy with the renderer's matrix
 * after the draw shows both what a parent applied for its children and whether it put the old
 * value back. Nodes live on the stack in nearly every test, so the tree must link them without
 * owning them.
 */
#include "graphics/Matrix4.h"
#include "graphics/SceneNode.h"
#include "graphics/SceneRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Lumra {
namespace {

// Keeps the world matrix and logs what the scene asks of it.
class RecordingSceneRenderer : public cSceneRenderer {
public:
    void SetWorldMatrix(const cMatrix4& matrix) override
    {
        world = matrix;
        worlds.push_back(matrix);
    }
    bool GetWorldMatrix(cMatrix4* out) override
    {
        if (!out) {
            return false;
        }
        *out = world;
        return true;
    }
    bool LookAt(const cVector3& eye, const cVector3& at, const cVector3& up) override
    {
        looks.push_back({eye, at, up});
        return true;
    }

    struct Look {
        cVector3 eye, at, up;
    };
    cMatrix4 world;
    std::vector<cMatrix4> worlds;
    std::vector<Look> looks;
};

// Records the world matrix at its own draw.
class ProbeNode : public cSceneNode {
public:
    // r may be null for tests that only check the order of calls; seen then keeps its initial
    // value.
    explicit ProbeNode(RecordingSceneRenderer* r, std::vector<std::string>* log, std::string name)
        : m_r(r), m_log(log), m_name(std::move(name))
    {
    }
    bool Update() override
    {
        m_log->push_back("update " + m_name);
        return cSceneNode::Update();
    }
    bool Render() override
    {
        // Logged before the base class call, which goes on to the children, so a parent's entry
        // comes ahead of theirs.
        m_log->push_back("render " + m_name);
        if (m_r) {
            seen = m_r->world;
        }
        return cSceneNode::Render();
    }
    cMatrix4 seen;

private:
    RecordingSceneRenderer* m_r;
    std::vector<std::string>* m_log;
    std::string m_name;
};

TEST(PivotTest, SetPositionMovesTargetAlongForward)
{
    cPivot pivot;
    pivot.SetPosition(0, 40, -300);
    EXPECT_EQ(pivot.position, cVector3(0, 40, -300));
    // The target lies one unit along forward, which is +z for an unturned pivot: -300 + 1 = -299.
    EXPECT_EQ(pivot.target, cVector3(0, 40, -299));
    EXPECT_EQ(pivot.translation, MatrixTranslation(0, 40, -300));
    EXPECT_EQ(pivot.GetLocal(), MatrixTranslation(0, 40, -300));

    cPivot turned;
    turned.SetFromMatrix(MatrixRotationY(0.5f) * MatrixTranslation(1, 2, 3));
    EXPECT_EQ(turned.position, cVector3(1, 2, 3));
    EXPECT_EQ(turned.translation, MatrixTranslation(1, 2, 3));
    const cMatrix4 r = MatrixRotationY(0.5f);
    EXPECT_EQ(turned.rotation, r);
    // With row vectors the third row of the rotation is where the z axis ends up.
    EXPECT_EQ(turned.forward, cVector3(r.m[2][0], r.m[2][1], r.m[2][2]));
    EXPECT_EQ(turned.target, turned.position + turned.forward.TransformCoord(r));
}

TEST(SceneNodeTest, UpdateAndRenderWalkChildrenInOrderAndClearDetachesTheSubtree)
{
    std::vector<std::string> log;
    ProbeNode a(nullptr, &log, "a");
    ProbeNode b(nullptr, &log, "b");
    ProbeNode c(nullptr, &log, "c");
    cSceneManager manager;
    manager.AddNode(&a);
    manager.AddNode(&b);
    a.AddChild(&c);
    // AddNode hangs the node under the manager's own root node.
    EXPECT_EQ(a.GetParent(), &manager.GetRoot());
    EXPECT_TRUE(manager.Update());
    EXPECT_TRUE(manager.Render());
    // The walk is depth first, so c comes right after its parent a and before a's sibling b.
    EXPECT_EQ(log, (std::vector<std::string>{"update a", "update c", "update b", "render a", "render c", "render b"}));
    EXPECT_TRUE(manager.GetRoot().AllChildrenCheckA());
    EXPECT_TRUE(manager.GetRoot().AllChildrenCheckB());

    EXPECT_TRUE(manager.RemoveNode(&b));
    // The second removal fails because b is no longer under the root.
    EXPECT_FALSE(manager.RemoveNode(&b));
    EXPECT_EQ(b.GetParent(), nullptr);
    EXPECT_EQ(manager.GetRoot().GetChildren().size(), 1u);

    manager.GetRoot().Clear();
    EXPECT_TRUE(manager.GetRoot().GetChildren().empty());
    EXPECT_EQ(a.GetParent(), nullptr);
    // Clear reaches below the direct children: a also loses c, and c its parent. The nodes
    // themselves stay alive.
    EXPECT_TRUE(a.GetChildren().empty());
    EXPECT_EQ(c.GetParent(), nullptr);
}

TEST(SceneNodeTest, DeletingANodeLeavesNoDanglingPointers)
{
    cSceneNode parent;
    cSceneNode child;
    auto* middle = new cSceneNode;
    parent.AddChild(middle);
    middle->AddChild(&child);
    // Deleting a linked node must unhook it on both sides: from its parent's list and from its
    // child's parent pointer. Otherwise the Render below would walk into freed memory.
    delete middle;
    EXPECT_TRUE(parent.GetChildren().empty());
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_TRUE(parent.Render());
}

TEST(SceneNodeTest, DofNodeDrawsChildrenInsideItsPivotAndRestoresTheWorld)
{
    RecordingSceneRenderer renderer;
    renderer.world = MatrixTranslation(100, 0, 0);
    std::vector<std::string> log;
    cDOFNode node;
    EXPECT_FALSE(node.SetRenderer(nullptr));
    EXPECT_TRUE(node.SetRenderer(&renderer));
    node.GetPivot().SetFromMatrix(MatrixRotationZ(0.5f));
    // Set after the matrix because SetFromMatrix takes the position from its argument too;
    // SetPosition then replaces only the translation and keeps the turn.
    node.GetPivot().SetPosition(1, 2, 3);
    ProbeNode child(&renderer, &log, "child");
    node.AddChild(&child);
    EXPECT_TRUE(node.Render());
    // Read left to right with row vectors: the pivot's turn, the pivot's move, then the world
    // matrix that was there before. Any other order would give the child another place.
    EXPECT_EQ(child.seen, MatrixRotationZ(0.5f) * MatrixTranslation(1, 2, 3) * MatrixTranslation(100, 0, 0));
    EXPECT_EQ(renderer.world, MatrixTranslation(100, 0, 0));

    // Without a renderer the children still draw.
    cDOFNode bare;
    ProbeNode other(nullptr, &log, "other");
    bare.AddChild(&other);
    EXPECT_TRUE(bare.Render());
    EXPECT_EQ(log.back(), "render other");
}

TEST(SceneNodeTest, CameraLooksAlongItsPivotAndPutsThePivotBack)
{
    RecordingSceneRenderer renderer;
    cCameraNode camera;
    camera.SetRenderer(&renderer);
    camera.GetPivot().SetPosition(0, 40, -300);
    // A copy, not a reference, so that it still holds the old values after Render.
    const cPivot before = camera.GetPivot();
    std::vector<std::string> log;
    ProbeNode child(&renderer, &log, "child");
    camera.AddChild(&child);

    EXPECT_TRUE(camera.Render());
    ASSERT_EQ(renderer.looks.size(), 1u);
    EXPECT_EQ(renderer.looks[0].eye, cVector3(0, 40, -300));
    EXPECT_EQ(renderer.looks[0].at, cVector3(0, 40, -299));
    EXPECT_EQ(renderer.looks[0].up, cVector3(0, 1, 0));
    // Children of a camera are drawn in the camera's pivot, not in the world it was called with.
    EXPECT_EQ(child.seen, MatrixTranslation(0, 40, -300));
    EXPECT_EQ(renderer.world, MatrixIdentity());
    EXPECT_EQ(camera.GetPivot().position, before.position);
    EXPECT_EQ(camera.GetPivot().target, before.target);
    EXPECT_EQ(camera.GetPivot().rotation, before.rotation);

    // Under a turned parent the camera turns by the parent's decomposed angles.
    renderer.world = MatrixRotationY(0.25f);
    renderer.looks.clear();
    camera.Render();
    ASSERT_EQ(renderer.looks.size(), 1u);
    const cMatrix4 turned = MatrixTranslation(0, 40, -300) * MatrixRotationY(0.25f);
    // The turn carries (0, 40, -300) to about x = -300 * sin(0.25) = -74.2 and z = -300 *
    // cos(0.25) = -290.7. The tolerance is loose because the angles are taken out of a matrix and
    // built into one again.
    EXPECT_NEAR(renderer.looks[0].eye.x, turned.m[3][0], 1e-3f);
    EXPECT_NEAR(renderer.looks[0].eye.z, turned.m[3][2], 1e-3f);
    EXPECT_EQ(renderer.world, MatrixRotationY(0.25f));
}

} // namespace
} // namespace Lumra
