/*
 * shell_quote leaves a word made only of safe characters as it is and wraps anything else in
 * single quotes, writing each embedded quote as '"'"'. The first test fixes the exact output. The
 * second runs the result through a real bash to show the shell reads back exactly the original
 * word.
 */
#include "support/fake_env.h"
#include "system/shell_quote.h"

#include <gtest/gtest.h>

using namespace quorvane;

TEST(ShellQuote, LeavesSafeWordsAndQuotesEverythingElse) {
    // The safe set shown covers letters, digits and / @ % + = : , . - _. The empty word becomes ''
    // so it still counts as an argument. Non-ASCII letters, a leading ~ and * are quoted, which
    // stops tilde and glob expansion.
    const std::pair<QString, QString> cases[] = {
        {"/Volumes/CARD_01", "/Volumes/CARD_01"},
        {"a@b%c+d=e:f,g.h/i-j", "a@b%c+d=e:f,g.h/i-j"},
        {"", "''"},
        {"two words", "'two words'"},
        {"it's", "'it'\"'\"'s'"},
        {"$(touch PWNED)", "'$(touch PWNED)'"},
        {"tab\there", "'tab\there'"},
        {QString::fromUtf8("Kamera Kartı"), QString::fromUtf8("'Kamera Kartı'")},
        {QString::fromUtf8("çiğ"), QString::fromUtf8("'çiğ'")},
        {"~home", "'~home'"},
        {"*", "'*'"},
    };
    for (const auto& [word, quoted] : cases) {
        EXPECT_EQ(shell_quote(word), quoted) << word.toStdString();
    }
}

// The words mix quotes, command substitutions, backquotes, shell operators and a newline, and each
// must come back unchanged.
TEST(ShellQuote, ShellReadsBackExactlyTheWord) {
    quorvane::test::FakeWorld world;
    const QString words[] = {
        "", "a b", "it's 'x'", "$(touch PWNED) `touch PWNED`", "\\ \" ; | & > <", "line\nbreak"};
    for (const QString& word : words) {
        // printf '%s' prints its argument without adding a newline, so the output can be compared
        // exactly.
        const auto r = world.bash(QStringLiteral("printf '%s' ") + shell_quote(word));
        EXPECT_EQ(r.out, word);
    }
    // A PWNED file would appear only if one of the substitutions had run.
    EXPECT_FALSE(QFileInfo::exists(world.path(QStringLiteral("PWNED"))));
}
