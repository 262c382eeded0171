/*
 * Routes named clicks to four button methods. Opening and closing only set isShow; stopping time
 * and saving hang on that value through StopTimeAndSaveOnShow. Code elsewhere that sets isShow
 * therefore gets the same effects, without the tap clip.
 */
#include "screens/SettingScreen.h"

#include "gameflow/AccountBase.h"
#include "gameflow/KShareData.h"
#include "gameflow/MsgBase.h"
#include "platform/analytics/Analytics.h"
#include "platform/device/Device.h"
#include "platform/device/LinkPolicy.h"
#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "platform/rx/MessageBus.h"
#include "services/KSound.h"
#include "screens/WindowSave.h"
#include "uikit/KButton.h"

SettingScreen* SettingScreen::Inst() { return FindInstance<SettingScreen>(); }

std::string SettingScreen::DefaultPolicyUrl() { return std::string(AccountBase::kWebHome) + "/brk/privacy"; }

std::string SettingScreen::MoreGamesLink() const { return LinkPolicy::StoreSearch(" " + urlMoreGames); }

void SettingScreen::Rx() {
    StopTimeAndSaveOnShow(this);
    Ref<SettingScreen> self(this);
    KButton::onClick()
        .Subscribe([self](const KButton::Click& c) {
            if (!self) return;
            const std::string& name = c.first;
            // Two buttons share one action here, and the chain runs at most one method per click;
            // names meant for other listeners fall through.
            if (name == kOpenAction || name == kHudOpenAction)
                self->BtnOpen();
            else if (name == kCloseAction)
                self->BtnClose();
            else if (name == kMoreAction)
                self->BtnMore();
            else if (name == kPolicyAction)
                self->BtnPolicy();
        })
        .AddTo(this);
}

void SettingScreen::BtnOpen() {
    KSound::Click();
    isShow.SetValue(true);
}

void SettingScreen::BtnClose() {
    KSound::Click();
    isShow.SetValue(false);
}

void SettingScreen::BtnMore() {
    // The event is sent before the link is opened, since following a link can put the app in the
    // background.
    Analytics::Send("click", {{"more", true}});
    Host::GetDevice().OpenLink(MoreGamesLink());
}

void SettingScreen::BtnPolicy() {
    Analytics::Send("click", {{"policy", true}});
    Host::GetDevice().OpenLink(urlPolicy);
}
