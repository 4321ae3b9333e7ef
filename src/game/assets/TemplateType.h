#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// The asset group of a request, which says in which bundles to look.
NAMED_ENUM(TemplateType, Common_Xml, Common_Emoticon, Ingame_Character, Ingame_Monster_Default, Ingame_Projectile,
           Ingame_UI, Common_UI, Lobby_UI, Ingame_Fx, Common_Fx, Lobby_Fx, Ingame_Sfx, Common_Sfx, Lobby_Sfx,
           Ingame_Etc, Common_Etc, Lobby_Etc);

}  // namespace duelgate
