#include "game/run/Gate.h"

#include <cctype>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"

std::string Gate::SpritePath(InjectionOption option) {
    return "GateSprites/" + std::string(engine::EnumName(option.mutantAnimal())) + "_" +
           std::string(engine::EnumName(option.part()));
}

void Gate::SetInjectionOptions(InjectionOption option) {
    firstGateOptions.injectionOption = option;
    SetSprite(firstGateOptions, option);
}

void Gate::SetSprite(GateOptions& gateOption, InjectionOption option) {
    std::shared_ptr<const engine::Sprite> picture;
    std::string where = usePartText ? headIconsPath : SpritePath(option);
    try {
        if (usePartText) {
            auto sheet = engine::Resources::LoadAllSprites(headIconsPath);
            auto index = static_cast<size_t>(option.mutantAnimal());
            if (index < sheet.size()) picture = sheet[index];
            else
                engine::Log::Write(gameObject().Name() + ": " + where + " has no sprite " + std::to_string(index) +
                                   " for " + std::string(engine::EnumName(option.mutantAnimal())));
        } else {
            picture = engine::Resources::LoadSprite(where);
        }
    } catch (const std::exception& e) {
        engine::Log::Write(gameObject().Name() + ": no gate picture: " + e.what());
    }

    if (gateOption.animalSprite) {
        gateOption.animalSprite->SetSprite(picture);
        engine::Color tint = gateOption.animalSprite->GetColor();
        tint.a = iconAlpha;
        gateOption.animalSprite->SetColor(tint);
    }
    if (!usePartText) {
        if (gateOption.partText) gateOption.partText->SetEnabled(false);
        if (gateOption.animalSprite) gateOption.animalSprite->transform().SetLocalScale(engine::Vector3(0.075f));
        return;
    }
    if (gateOption.partText) {
        std::string caption(engine::EnumName(option.part()));
        for (char& c : caption) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        gateOption.partText->SetText(caption);
    }
}
