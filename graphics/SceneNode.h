#pragma once

#include "framework/Root.h"
#include "graphics/Pivot.h"

#include <vector>

namespace Lumra {

class cSceneRenderer;

// A node of the scene tree. Nodes are owned by whoever made them; the tree
// holds plain pointers, and Clear detaches a subtree without deleting it.
class cSceneNode : public cRoot {
public:
    cSceneNode() = default;
    cSceneNode(const cSceneNode&) = delete;
    cSceneNode& operator=(const cSceneNode&) = delete;
    ~cSceneNode() override;

    virtual bool Update();
    virtual bool Render();
    // Clears every child, empties the child list and detaches this node.
    virtual bool Clear();
    virtual bool AllChildrenCheckA();
    virtual bool AllChildrenCheckB();

    // Appends a child and makes this node its parent.
    void AddChild(cSceneNode* child);
    // Erases the first occurrence of child (detaching it when that was the
    // last); false when it is not a child.
    bool RemoveChild(cSceneNode* child);

    cSceneNode* GetParent() const { return m_parent; }
    const std::vector<cSceneNode*>& GetChildren() const { return m_children; }

protected:
    bool RenderChildren();

    cSceneNode* m_parent = nullptr;
    std::vector<cSceneNode*> m_children;
};

// A node with a transform: its children draw inside its pivot.
class cDOFNode : public cSceneNode {
public:
    bool Render() override;
    // False for null.
    virtual bool SetRenderer(cSceneRenderer* renderer);

    cSceneRenderer* GetRenderer() const { return m_renderer; }
    cPivot& GetPivot() { return m_pivot; }
    const cPivot& GetPivot() const { return m_pivot; }

protected:
    cSceneRenderer* m_renderer = nullptr;
    cPivot m_pivot;
};

// Turns its transform into the renderer's view.
class cCameraNode : public cDOFNode {
public:
    bool Render() override;
};

// Owns the root of the scene.
class cSceneManager : public cRoot {
public:
    ~cSceneManager() override;

    cSceneNode& GetRoot() { return m_root; }
    void AddNode(cSceneNode* node) { m_root.AddChild(node); }
    bool RemoveNode(cSceneNode* node) { return m_root.RemoveChild(node); }
    bool Update() { return m_root.Update(); }
    bool Render() { return m_root.Render(); }

private:
    cSceneNode m_root;
};

} // namespace Lumra
