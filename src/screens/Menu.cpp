/*
 * Asks the progress store to initialise, then turns named button clicks into an info window or an
 * opened link. One subscription made in Start carries all of this, so no click is handled before
 * Start has run.
 */
#include "screens/Menu.h"

#include "gameflow/ProgressManager.h"
#include "platform/device/Device.h"
#include "platform/device/LinkPolicy.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/host/Host.h"
#include "services/KLab.h"
#include "uikit/KButton.h"

Menu* Menu::Inst() { return FindInstance<Menu>(); }

void Menu::StartGame(bool) {}

std::string Menu::MoreGamesLink() const { return LinkPolicy::StoreSearch(" " + urlMoreGames); }

void Menu::Start() {
    if (ProgressManager* p = progress.Get())
        p->Init();
    else
        Log::Warning("Menu: no progress store set; the record is not loaded");
    // The handler captures a Ref instead of a bare this and tests it first, so a click heard after
    // the menu is gone does nothing.
    Ref<Menu> self(this);
    KButton::onClick()
        .Subscribe([self](const KButton::Click& c) {
            if (!self) return;
            const std::string& name = c.first;
            if (name == "info") {
                if (!self->infoTemplate || !self->mainCanvasRect) return;
                GameObject* info =
                    KLab::SpawnObj(*self->infoTemplate, self->mainCanvasRect.Get(), {}, Vector3::One(), true);
                // The name is the only tie between opening and closing: info_close finds the
                // window by it, and nothing here keeps a pointer.
                info->name = "Info";
                info->SetActive(true);
            } else if (name == "info_close") {
                if (GameObject* info = KLab::FindChildObj(self->mainCanvasRect.Get(), "Info")) Destroy(info);
            } else if (name == "more") {
                Host::GetDevice().OpenLink(self->MoreGamesLink());
            } else if (name == "policy") {
                Host::GetDevice().OpenLink(self->urlPolicy);
            }
            // "play" and "continue": nothing to do here.
        })
        .AddTo(this);
}
