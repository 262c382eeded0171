/*
 * Finds a pool by name and hands out an inactive child, or a fresh copy when none is left.
 * OnEnable settles where the items hang and what gets copied, and Take reads those references
 * without recording what it gave out.
 */
#include "services/KSimplePool.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "services/KLab.h"

KSimplePool::KSimplePool(const KSimplePool& other)
    : Component(other), namePool(other.namePool), path(other.path), templateObject(other.templateObject) {
    pathCopy_.Record(other, other.path);
    templateCopy_.Record(other, other.templateObject);
}

void KSimplePool::OnEnable() {
    // The recorded references are applied before the null tests, so the defaults fill only what is
    // still missing.
    pathCopy_.Apply(*this, path);
    templateCopy_.Apply(*this, templateObject);
    if (!path) path = gameObject();
    if (!templateObject && path->ChildCount() > 0) templateObject = path->Child(0);
}

GameObject* KSimplePool::Take(std::string_view namPol, bool isActive) {
    KSimplePool* pool = nullptr;
    for (KSimplePool* p : Engine::Current().FindAll<KSimplePool>())
        if (p->namePool == namPol) {
            pool = p;
            break;
        }
    if (pool == nullptr) {
        Log::Error("Простого пула с именем <b>" + std::string(namPol) + ">/b> не существует");
        return nullptr;
    }
    // An inactive pool may not have run OnEnable yet, hence the fallbacks here and for the
    // template below.
    GameObject* parent = pool->path ? pool->path.Get() : pool->gameObject();
    GameObject* item = nullptr;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
        GameObject* child = parent->Child(i);
        // A child on its way out is not free: it would vanish at the end of the frame.
        if (!child->activeSelf() && !child->IsDestroyPending()) {
            item = child;
            break;
        }
    }
    if (item == nullptr) {
        const GameObject* original = pool->templateObject.Get();
        if (original == nullptr && parent->ChildCount() > 0) original = parent->Child(0);
        if (original == nullptr) {
            Log::Error("Simple pool \"" + pool->namePool + "\" has no template and no child to copy");
            return nullptr;
        }
        item = KLab::SpawnObj(*original, parent);
    }
    // Without isActive a free child leaves still inactive, so another Take before its activation
    // returns the same object.
    if (isActive) item->SetActive(true);
    return item;
}
