#include "graphics/SceneNode.h"

#include "graphics/SceneRenderer.h"

#include <algorithm>

namespace Lumra {

cSceneNode::~cSceneNode()
{
    // A deleted node leaves no dangling pointer behind: its parent forgets it
    // and its children forget it.
    if (m_parent) {
        m_parent->RemoveChild(this);
    }
    cSceneNode::Clear();
}

bool cSceneNode::Update()
{
    for (cSceneNode* child : m_children) {
        child->Update();
    }
    return true;
}

bool cSceneNode::RenderChildren()
{
    for (cSceneNode* child : m_children) {
        child->Render();
    }
    return true;
}

bool cSceneNode::Render()
{
    return RenderChildren();
}

bool cSceneNode::Clear()
{
    for (cSceneNode* child : m_children) {
        child->Clear();
    }
    m_children.clear();
    m_parent = nullptr;
    return true;
}

bool cSceneNode::AllChildrenCheckA()
{
    return std::all_of(m_children.begin(), m_children.end(), [](cSceneNode* c) { return c->AllChildrenCheckA(); });
}

bool cSceneNode::AllChildrenCheckB()
{
    return std::all_of(m_children.begin(), m_children.end(), [](cSceneNode* c) { return c->AllChildrenCheckB(); });
}

void cSceneNode::AddChild(cSceneNode* child)
{
    m_children.push_back(child);
    child->m_parent = this;
}

bool cSceneNode::RemoveChild(cSceneNode* child)
{
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) {
        return false;
    }
    m_children.erase(it);
    if (child->m_parent == this && std::find(m_children.begin(), m_children.end(), child) == m_children.end()) {
        child->m_parent = nullptr;
    }
    return true;
}

bool cDOFNode::SetRenderer(cSceneRenderer* renderer)
{
    if (!renderer) {
        return false;
    }
    m_renderer = renderer;
    return true;
}

bool cDOFNode::Render()
{
    // Without a renderer there is no transform to push; the children still draw.
    if (!m_renderer) {
        return RenderChildren();
    }
    cMatrix4 parent;
    m_renderer->GetWorldMatrix(&parent);
    m_renderer->SetWorldMatrix(m_pivot.GetLocal() * parent);
    RenderChildren();
    m_renderer->SetWorldMatrix(parent);
    return true;
}

bool cCameraNode::Render()
{
    if (!m_renderer) {
        return RenderChildren();
    }
    const cMatrix4 local = m_pivot.GetLocal();
    cMatrix4 parent;
    m_renderer->GetWorldMatrix(&parent);
    m_renderer->SetWorldMatrix(local * parent);

    // Decompose negates all three angles with renderer kind 0 and only roll
    // otherwise, and the camera then negates pitch and yaw for kinds other
    // than 0: either way the camera turns by the three negated angles, so the
    // kind-0 convention gives them directly.
    cVector3 scale;
    cVector3 angles;
    cVector3 translation;
    parent.Decompose(scale, angles, translation, 0);
    const cMatrix4 turn = MatrixRotationYawPitchRoll(angles.y, angles.x, angles.z);

    m_pivot.SetFromMatrix(local * turn);
    m_renderer->LookAt(m_pivot.position, m_pivot.target, m_pivot.up);
    m_pivot.SetFromMatrix(local);

    RenderChildren();
    m_renderer->SetWorldMatrix(parent);
    return true;
}

cSceneManager::~cSceneManager()
{
    m_root.Clear();
}

} // namespace Lumra
