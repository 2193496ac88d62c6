-- The interface's words in each of the game's languages, by key. A text with a `TextI18N` asks for its key's words as
-- its panel is made; scripts ask with `Strings.Get`.

local Strings = {}

local WORDS = {
    eng = {
        Main_Leave = "Leave", Shop_Coins = "Coins", Shop_Bought = "Bought: %s", Shop_Refused = "Not bought: %s",
        Item_Herb = "Herb", Item_Bread = "Bread", Item_Potion = "Potion",
    },
    chs = {
        Main_Leave = "离开", Shop_Coins = "金币", Shop_Bought = "买到了：%s", Shop_Refused = "没买成：%s",
        Item_Herb = "草药", Item_Bread = "面包", Item_Potion = "药水",
    },
}

--- The words of `key` in the language that the launcher chose, as ".eng" or ".chs" names it; English where it has none.
function Strings.Get(key)
    local language = GP_Launcher.CurrentVariant:sub(2)
    return (WORDS[language] or WORDS.eng)[key] or WORDS.eng[key] or key
end

-- Called by every `TextI18N` that has a key, once, as its object is made.
function _I18N_InitTextComponet(text, key)
    text.text = Strings.Get(key)
end

return Strings
