#include <gtest/gtest.h>

#include <filesystem>

#include "i18n/pack_texts.h"
#include "platform/pe_strings.h"
#include "platform/text.h"

namespace qrv {
namespace {

struct PackText {
    const char* pack;
    int id;
    const char* text;
};

// Texts that once said the wrong thing: a count for a position, "Exit" for a window's close, a hint that
// ignored the backward pass or kept quiet that the trainer closes, and Russian wording that read badly.
TEST(PackTexts, ShippedPacksSayWhatTheProgramDoes) {
    const PackText texts[] = {
        {"English", 60, "Position:"},
        {"English", 68, "Close"},
        {"English", 39, "Start the pass over: from the first word, or from the last when training from the end."},
        {"English", 40, "Open the base editor; the trainer closes."},
        {"Russian", 60, "Позиция:"},
        {"Russian", 68, "Закрыть"},
        {"Russian", 78, "Верно:"},
        {"Russian", 79, "Неверно:"},
        {"Russian", 26, "Показывать панель уведомлений"},
        {"Russian", 14, "Исходные"},
        {"Russian", 35, "Перевод слова, который показывается по запросу."},
        {"Russian", 52, "Показывать в строке состояния число верных и неверных ответов."},
        {"English", 104, "Unable to start %s"},
        {"Russian", 104, "Не удаётся запустить %s"},
        {"Russian", 105,
         "Настройки нельзя сохранить: в папку %s нельзя записывать. Они действуют до закрытия программы."},
    };
    for (const PackText& t : texts) {
        SCOPED_TRACE(std::string(t.pack) + " " + std::to_string(t.id));
        const auto table =
            StringTable::FromFile(std::filesystem::path(QRV_PROGRAM_DIR) / "Langs" / (std::string(t.pack) + ".dll"));
        ASSERT_TRUE(table);
        EXPECT_EQ(ToStore(table->Load(static_cast<uint32_t>(t.id))), t.text);
    }
}

// A plug-in's name is anybody's text: a "%s" in it is not filled in turn.
TEST(PackTexts, WithNamesFillsEachPlaceholderInTurnOnce) {
    const struct {
        const char16_t* format;
        std::initializer_list<std::string> names;
        const char* text;
    } cases[] = {
        {u"The plug-in %s (%s) stopped",
         {"Counter", "Plugins/counter.so"},
         "The plug-in Counter (Plugins/counter.so) stopped"},
        {u"%s (%s)", {"100%s", "Plugins/p.so"}, "100%s (Plugins/p.so)"},
        {u"Only %s", {"one", "two"}, "Only one"},
        {u"%s and %s", {"one"}, "one and %s"},
    };
    for (const auto& c : cases) EXPECT_EQ(WithNames(c.format, c.names), c.text);
}

}  // namespace
}  // namespace qrv
