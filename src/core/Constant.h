#pragma once
// Fixed names and values shared across the game: resource paths, layer and tag names, animation
// states, sound names, tween identifiers, panel descriptors and message types.
//
// Every table is a constexpr object, so it is complete before any code runs and may be read
// from other statics during start-up.
#include "core/UIType.h"

#include <string_view>

struct ConfigPath {
    // Also the key under which the save data is stored.
    std::string_view GameName = "Plinkaroo";
    std::string_view Path_Config = "Assets/Resources/Configs/";
    std::string_view Path_Hand = "Prefabs/UI/Hand";
    std::string_view Path_Barrage = "Prefabs/UI/Barrage";
    std::string_view Path_Shadow = "Sprites/Shadow/";
};

struct ConfigLayer {
    std::string_view Layer_Default = "Default";
    std::string_view Layer_UI = "UI";
    std::string_view Layer_ClickZone = "ClickZone";
    std::string_view Layer_Shoe = "Shoe";
    std::string_view Layer_Cabinet = "Cabinet";
};

struct ConfigTag {
    std::string_view Tag_Untagged = "Untagged";
    std::string_view Tag_Shoe = "Shoe";
    std::string_view Tag_Cabinet = "Cabinet";
};

// Animation states a panel plays when it opens and closes.
struct ConfigAnimator {
    std::string_view Animator_UIEnter = "Enter";
    std::string_view Animator_UIExit = "Exit";
};

// Names of sound clips as the sound manager knows them.
struct ConfigSound {
    std::string_view Sound_Fire = "Fire";
    std::string_view Sound_Combine = "Combine";
    std::string_view Sound_Wow = "Wow";
    std::string_view Sound_Good = "Good";
    std::string_view Sound_Great = "Great";
    std::string_view Sound_Unbeliveable = "Unbeliveable";
    std::string_view Sound_Excellent = "Exellent";
    std::string_view Sound_Amazing = "Amazing";
    std::string_view Sound_Start = "Start";
    std::string_view Sound_Win = "Win";
    std::string_view Sound_Lose = "Lose";
    std::string_view Sound_BGM = "BGM";
    std::string_view Sound_BGM2 = "BGM2";
    std::string_view Sound_BGM3 = "BGM3";
    std::string_view Sound_BGM4 = "BGM4";
    std::string_view Sound_BGM5 = "BGM5";

    // The praise for a combo of comboNum balls: Wow for 2 up to Amazing for 7 or more;
    // empty (no praise) for fewer than 2.
    std::string_view ComboSound(int comboNum) const;
    // Music track 1 … 5; empty for any other number.
    std::string_view BGMSound(int track) const;
};

struct ConfigTweenID {
    // Identifier of the tasks that wait for a panel's enter and exit animations.
    std::string_view TweenID_Game = "Game";
    std::string_view TweenID_MeshFade = "MeshFade";
    std::string_view TweenID_HandShow = "HandShow ";
};

class Constant {
public:
    static constexpr ConfigPath path{};
    static constexpr ConfigLayer layer{};
    static constexpr ConfigTag tag{};
    static constexpr ConfigAnimator animator{};
    static constexpr ConfigSound sound{};
    static constexpr ConfigTweenID tweenID{};

    static constexpr UIType MainUI{"Prefabs/UI/MainUI"};
    static constexpr UIType ShopUI{"Prefabs/UI/ShopUI"};
    static constexpr UIType GameUI{"Prefabs/UI/GameUI"};
    static constexpr UIType EndUI{"Prefabs/UI/EndUI"};
    static constexpr UIType SetUI{"Prefabs/UI/SetUI"};
    static constexpr UIType SkinUI{"Prefabs/UI/SkinUI"};
    static constexpr UIType CameraUI{"Prefabs/UI/CameraUI"};
    static constexpr UIType FemaleEmojiUI{"Prefabs/UI/FemaleEmojiUI"};

    // Message types of the message center.
    static constexpr std::string_view Message_Language = "ChangeLanguage";
    static constexpr std::string_view Message_Prompt = "ShowPromptDialogBox";
    static constexpr std::string_view Message_UpdateUIGold = "UpdateUIGold";
    static constexpr std::string_view Message_UpdateUILevel = "UpdateUILevel";
    static constexpr std::string_view Message_UpdateUIDiamond = "UpdateUIDiamond";
    static constexpr std::string_view Message_UpdateProcess = "UpdateProcess";
    static constexpr std::string_view Message_UpdateProp = "UpdateProp";
    static constexpr std::string_view Message_ShowTip = "ShowTip";
    static constexpr std::string_view Message_ShowEnd = "ShowEnd";

    // Templates in the resources folder.
    static constexpr std::string_view Prefab_Prompt = "Prefabs/UI/Prompt";
    static constexpr std::string_view Prefab_FX = "Prefabs/FX/BZ";
    static constexpr std::string_view Prefab_LightningDIe = "Prefabs/FX/LightningDie";
    static constexpr std::string_view Prefab_HuaFX = "Prefabs/FX/hua";
    static constexpr std::string_view Prefab_Lightning = "Prefabs/Levels/LightningBoltPrefab";
    // Followed by the layout number 1 … 6.
    static constexpr std::string_view Prefab_Gutter = "Prefabs/Levels/Gutter";
    // Named in the error for a missing play field; the floors themselves load from "Prefabs/Levels/Plane0".
    static constexpr std::string_view Prefab_Plane = "Prefabs/Levels/Plane";
    static constexpr std::string_view Prefab_IceStart = "Prefabs/FX/IceStart";
    static constexpr std::string_view Prefab_Ice = "Prefabs/FX/Ice";
    static constexpr std::string_view Prefab_IceEnd = "Prefabs/FX/IceEnd";
    static constexpr std::string_view Prefab_FireStart = "Prefabs/FX/FireStart";
    static constexpr std::string_view Prefab_Fire = "Prefabs/FX/Fire";
    static constexpr std::string_view Prefab_LightningStar = "Prefabs/FX/LightningStar";
    static constexpr std::string_view Prefab_Bomb = "Prefabs/FX/Bomb";

    // Scene objects.
    static constexpr std::string_view Name_Canvas = "Canvas";
    static constexpr std::string_view Name_UICamera = "UICamera";
};
