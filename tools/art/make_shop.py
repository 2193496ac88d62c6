#!/usr/bin/python3
"""Writes Hale's shop panel in each of the sample's languages: bundles/ui/shop.eng and bundles/ui/shop.chs.

Usage: make_shop.py SAMPLE_FOLDER

Both templates have the same objects and names, so that one script, sample/lua/ui/shop.lua, serves both; only their
words differ, and those are all in WORDS.
"""

import json
import sys
from pathlib import Path

WORDS = {
    "eng": {"title": "Hale's stall", "buy": "Buy", "coins": "Coins", "Herb": "Herb", "Bread": "Bread", "Potion": "Potion"},
    "chs": {"title": "黑尔的货摊", "buy": "购买", "coins": "金币", "Herb": "草药", "Bread": "面包", "Potion": "药水"},
}
# As tools/servers/game_server.py sells them.
PRICES = {"Herb": 5, "Bread": 8, "Potion": 30}


def rect(**fields):
    return {"type": "RectTransform", **fields}


def text(words, size, alignment, **more):
    return {"type": "SdfText", "text": words, "fontSize": size, "alignment": alignment, **more}


def good(item, words, y):
    return {"name": item, "components": [rect(anchoredPosition=[0, y], sizeDelta=[400, 72]),
                                         {"type": "Image", "color": "#16131f"}], "children": [
        {"name": "Icon", "components": [rect(anchoredPosition=[-160, 0], sizeDelta=[60, 60]),
                                        {"type": "AS_Image", "m_SpriteId": f"Item_{item}@uires/item"}]},
        {"name": "Name", "components": [rect(anchoredPosition=[-30, 0], sizeDelta=[180, 40]),
                                        text(f"{words[item]}  {PRICES[item]}", 26, "MiddleLeft")]},
        {"name": "Buy", "components": [
            rect(anchoredPosition=[130, 0], sizeDelta=[120, 52]),
            {"type": "AS_Image", "m_SpriteId": "Common_Button@uires/common", "imageType": "Sliced"},
            {"type": "AS_Button"}, {"type": "ButtonAnimator", "_pressScale": 1.2}], "children": [
            {"name": "Label", "components": [rect(sizeDelta=[120, 52]), text(words["buy"], 26, "MiddleCenter")]}]}]}


def panel(words):
    goods = [good(item, words, 70 - 84 * row) for row, item in enumerate(["Herb", "Bread", "Potion"])]
    return {"name": "ShopPanel", "components": [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])], "children": [
        {"name": "Window", "components": [
            rect(anchorMin=[0, 0.5], anchorMax=[0, 0.5], anchoredPosition=[250, 0], sizeDelta=[440, 400]),
            {"type": "AS_Image", "m_SpriteId": "Common_Window@uires/common", "imageType": "Sliced"}], "children": [
            {"name": "Title", "components": [rect(anchoredPosition=[0, 160], sizeDelta=[300, 40]),
                                             text(words["title"], 28, "MiddleCenter", color="#f2d28a")]},
            {"name": "Close", "components": [rect(anchoredPosition=[182, 160], sizeDelta=[44, 44]),
                                             text("×", 34, "MiddleCenter"),
                                             {"type": "Button"}, {"type": "ButtonAnimator", "_pressScale": 1.3}]},
            {"name": "Items", "components": [rect(sizeDelta=[400, 260])], "children": goods},
            # The scripts fill in the count; until then the key's words show.
            {"name": "Coins", "components": [rect(anchoredPosition=[0, -160], sizeDelta=[400, 40]),
                                             text(words["coins"] + ": ", 24, "MiddleCenter"),
                                             {"type": "TextI18N", "stringKey": "Shop_Coins"}]}]}]}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for language, words in WORDS.items():
        folder = Path(sys.argv[1]) / "bundles" / f"ui/shop.{language}"
        folder.mkdir(parents=True, exist_ok=True)
        with open(folder / "ShopPanel.template", "w", encoding="utf-8") as file:
            json.dump(panel(words), file, ensure_ascii=False, indent=1)
            file.write("\n")


if __name__ == "__main__":
    main()
