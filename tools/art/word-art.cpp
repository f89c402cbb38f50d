// The localized word buttons: the same frames in every language, the words
// set with Pango in the language's font at the frame sizes of its sheet.

#include <map>
#include <string>

#include "art-kit.h"
#include "frame-art.h"

using namespace artkit;

namespace frameart {

namespace {

// Words by button, in the order de en es fr it ja vi zh.
struct Words {
    const char* button;
    const char* text[8];
};

const Words kWords[] = {
    {"dialog/BACK_BUTTON", {"ZURÜCK", "BACK", "ATRÁS", "RETOUR", "INDIETRO", "戻る", "QUAY LẠI", "返回"}},
    {"dialog/CONTINUE_BUTTON",
     {"WEITER", "CONTINUE", "CONTINUAR", "CONTINUER", "CONTINUA", "続ける", "TIẾP TỤC", "继续"}},
    {"dialog/HELP_BUTTON", {"HILFE", "HELP", "AYUDA", "AIDE", "AIUTO", "ヘルプ", "TRỢ GIÚP", "帮助"}},
    {"dialog/MENU_BUTTON", {"MENÜ", "MENU", "MENÚ", "MENU", "MENU", "メニュー", "MENU", "菜单"}},
    {"dialog/NEW_GAME_BUTTON",
     {"NEUES SPIEL", "NEW GAME", "NUEVO JUEGO", "NOUVEAU JEU", "NUOVA PARTITA", "新しいゲーム", "TRÒ MỚI", "新游戏"}},
    {"dialog/NO_BUTTON", {"NEIN", "NO", "NO", "NON", "NO", "いいえ", "KHÔNG", "否"}},
    {"dialog/RETRY_BUTTON",
     {"WIEDERHOLEN", "RETRY", "REINTENTAR", "RÉESSAYER", "RIPROVA", "リトライ", "CHƠI LẠI", "重试"}},
    {"dialog/YES_BUTTON", {"JA", "YES", "SÍ", "OUI", "SÌ", "はい", "CÓ", "是"}},
    {"menu/PLAY_TEXT", {"SPIELEN", "PLAY", "JUGAR", "JOUER", "GIOCA", "プレイ", "CHƠI", "开始"}},
    {"shop/BUY_BUTTON", {"KAUFEN", "BUY", "COMPRAR", "ACHETER", "COMPRA", "購入", "MUA", "购买"}},
    {"shop/CONNECT_BUTTON",
     {"VERBINDEN", "CONNECT", "CONECTAR", "CONNEXION", "CONNETTI", "接続", "KẾT NỐI", "连接"}},
    {"shop/DISCONNECT_BUTTON",
     {"TRENNEN", "DISCONNECT", "DESCONECTAR", "DÉCONNEXION", "DISCONNETTI", "切断", "NGẮT", "断开"}},
    {"shop/FREE_STUFF_SHOP_BAR", {"GRATIS", "FREE", "GRATIS", "GRATUIT", "GRATIS", "無料", "MIỄN PHÍ", "免费"}},
    {"shop/PLAY_BUTTON", {"SPIELEN", "PLAY", "JUGAR", "JOUER", "GIOCA", "プレイ", "CHƠI", "开始"}},
    {"wheel/LUCKY_SPIN_CONTINUE_BUTTON",
     {"WEITER", "CONTINUE", "CONTINUAR", "CONTINUER", "CONTINUA", "続ける", "TIẾP TỤC", "继续"}},
};

int languageSlot(std::string_view code)
{
    static const char* const codes[] = {"de", "en", "es", "fr", "it", "ja", "vi", "zh"};
    for (int i = 0; i < 8; ++i)
        if (code == codes[i])
            return i;
    return 1;
}

// The language's text face: the rounded face for the Latin languages, the
// full Unicode sans for Vietnamese, the CJK fallback face for Chinese and
// Japanese.
std::string familyFor(std::string_view code)
{
    if (code == "ja" || code == "zh")
        return "Droid Sans Fallback";
    if (code == "vi")
        return "DejaVu Sans";
    return "Comfortaa";
}

Rgb colourFor(std::string_view button)
{
    if (button == "dialog/YES_BUTTON" || button == "menu/PLAY_TEXT" || button == "shop/PLAY_BUTTON" ||
        button == "dialog/CONTINUE_BUTTON" || button == "wheel/LUCKY_SPIN_CONTINUE_BUTTON")
        return hex(0x2FA040);
    if (button == "dialog/NO_BUTTON" || button == "shop/DISCONNECT_BUTTON")
        return hex(0xD02838);
    if (button == "shop/BUY_BUTTON")
        return hex(0xE09010);
    if (button == "dialog/RETRY_BUTTON" || button == "dialog/NEW_GAME_BUTTON")
        return hex(0xFF7A1C);
    if (button == "shop/CONNECT_BUTTON")
        return hex(0x3B5BA8);
    return hex(0x4A5AC0);
}

std::string stripTail(const std::string& s, const std::string& tail)
{
    if (s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0)
        return s.substr(0, s.size() - tail.size());
    return s;
}

}  // namespace

raster::Painter wordFrame(std::string_view languageCode, const art::FrameEntry& frame)
{
    const double w = frame.width, h = frame.height;
    const std::string name = frame.name;
    const bool pressed = name.size() > 8 && name.compare(name.size() - 8, 8, "_PRESSED") == 0;
    const bool disabled = name.size() > 9 && name.compare(name.size() - 9, 9, "_DISABLED") == 0;
    const bool tabOn = name.size() > 3 && name.compare(name.size() - 3, 3, "_ON") == 0;
    const std::string button = stripTail(stripTail(stripTail(name, "_PRESSED"), "_DISABLED"), "_ON");
    const int slot = languageSlot(languageCode);
    std::string text = button;
    for (const Words& words : kWords)
        if (button == words.button)
            text = words.text[slot];
    const std::string family = familyFor(languageCode);
    const Rgb base = disabled ? hex(0x707480) : colourFor(button);
    const bool tab = button == "shop/FREE_STUFF_SHOP_BAR";

    return [=](cairo_t* cr) {
        if (tab) {
            cairo_new_path(cr);
            roundedRect(cr, 2, 2, w - 4, h - 4, 8);
            fillVertical(cr, 0, h, tabOn ? hex(0x7A8AFF) : hex(0x3A4470), tabOn ? hex(0x3A48B0) : hex(0x1A2040));
            strokeColour(cr, tabOn ? hex(0xFFD060) : hex(0x6070A0), 1.6);
        } else {
            buttonBody(cr, 1, 1, w - 2, h - 2, h * 0.38, base, pressed);
        }
        TextStyle style;
        style.family = family;
        style.size = h * 0.5;
        style.fill = disabled ? hex(0xC0C4CC) : Rgb{1, 1, 1};
        style.outline = {0, 0, 0};
        style.outlineWidth = h * 0.07;
        style.outlineAlpha = 0.5;
        const double lift = tab ? 0 : (pressed ? 0.6 : -0.4);
        drawText(cr, text, w / 2, h / 2 + lift, w - h * 0.45, h * 0.52, style);
    };
}

}  // namespace frameart
