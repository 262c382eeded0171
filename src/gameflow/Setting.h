// The one holder of the configuration assets, made in the first scene and kept across
// scene changes; everyone reaches the assets through Setting::Inst().
#pragma once

#include <memory>

#include "gameflow/AccountBase.h"
#include "gameflow/SettingsBase.h"
#include "platform/engine/Component.h"

class Setting : public Component {
public:
    // The live instance, else the first loaded one (inactive included; templates skipped).
    static Setting* Inst();

    std::shared_ptr<AccountBase> ab = std::make_shared<AccountBase>();
    std::shared_ptr<SettingsBase> settings = std::make_shared<SettingsBase>();

protected:
    // The instance survives scene changes; a copy arriving with a later scene removes itself.
    void Awake() override;
};
