#pragma once

#include <string>
#include <string_view>

#include "game/core/PersistentComponent.h"
#include "platform/collections/OrderedMap.h"
#include "platform/routine/Event.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

NAMED_ENUM(EUITextType, Common, Tutorial);

/// Every text that the player reads, by its five-digit number, in the current language. It wakes after the
/// `GameOptionManager` and loads the common texts; the tutorial's are loaded on the way to a scene that needs them.
class UITextManager : public PersistentComponent<UITextManager> {
public:
    static Ref<UITextManager> CreateInstance() { return FindOrCreate(); }

    /// Loads the texts of a type in a language, in place of those it had.
    void Create(std::string language, EUITextType type);

    /// Loads again what is loaded, in the language of the options.
    void Reload();

    void Clear(EUITextType type);
    bool isCreated(EUITextType type) const;

    /// The caller fills placeholders such as "[data1]". An empty number gives the empty text. A number that the table
    /// lacks is an error, and stands for itself.
    std::string GetText(std::string_view textNo, EUITextType type = EUITextType::Common) const;

    const std::string& LanguageName() const { return languageName; }

    /// Raised at the end of `Reload`.
    Event<> onReloaded;

protected:
    void OnWake() override;

private:
    using Texts = OrderedMap<std::string, std::string>;

    /// Null for an unknown type.
    Texts* TextsOf(EUITextType type);
    const Texts* TextsOf(EUITextType type) const;

    Texts commonTxts;
    Texts tutorialTxts;
    std::string languageName;
};

/// Short for `UITextManager::Instance()->GetText`.
std::string UIText(std::string_view textNo, EUITextType type = EUITextType::Common);

}  // namespace duelgate
