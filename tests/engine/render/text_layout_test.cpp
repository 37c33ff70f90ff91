/*
 * Checks how font names become files, and how text is measured, broken into lines and shrunk to
 * fit a field. A name goes through fontFamilyFor, which follows aliases, and then findFontFile,
 * which returns a path or fills in an error. Measuring uses one shared measurer: the WithFonts
 * tests install the font-based one first, while the TextMeasure test takes it out and puts it
 * back. Most expected sizes are compared with other measured texts, so they do not depend on a
 * font's exact metrics.
 */
#include <gtest/gtest.h>

#include "engine/display/text_field.h"
#include "engine/render/fonts.h"
#include "tests/support/log_capture.h"

using namespace engine;

namespace {

// The wrap width of 0 turns wrapping off, so this is the natural width of the text's widest line.
double widthOf(const std::string& text, TextFormat format = {}) { return layoutText(text, format, 0).width; }

// Texts measured with the fonts, as Screen::open and resetWorld install them.
class WithFonts : public testing::Test {
 protected:
  void SetUp() override { installFontMeasurer(); }
};

}  // namespace

// The game's font name, as the test main sets it up like the game does.
TEST(FontFamily, GameFontResolvesToAndikaRegularAndBoldFaces) {
  EXPECT_EQ(fontFamilyFor("Barmeno"), "Andika");
  std::string error;
  std::string regular = findFontFile(fontFamilyFor("Barmeno"), false, &error);
  EXPECT_NE(regular.find("Andika"), std::string::npos) << error;
  std::string bold = findFontFile("Andika", true, &error);
  EXPECT_NE(bold.find("Andika"), std::string::npos) << error;
  EXPECT_NE(regular, bold) << "the bold face must be its own file, not the regular one";
}

TEST(FontFamily, MissingFamilyFailsNamingTheFontInsteadOfFallingBack) {
  std::string error;
  // An empty path is the failure signal; the reason comes back through the error string.
  EXPECT_EQ(findFontFile("Qwzx Missing Sans", false, &error), "");
  EXPECT_NE(error.find("Qwzx Missing Sans"), std::string::npos) << error;
}

TEST(FontFamily, AnAliasDrawsWithItsFamilyAndAMissingOneNamesItsPackage) {
  setFontAlias("Qwzx Texts", "Andika");
  EXPECT_EQ(fontFamilyFor("Qwzx Texts"), "Andika");
  EXPECT_EQ(fontFamilyFor("Qwzx Unaliased"), "Qwzx Unaliased");
  // The third argument is the package to suggest, which the error must name along with the family
  // when the lookup fails.
  setFontAlias("Qwzx Other Texts", "Qwzx Missing Family", "qwzx-fonts");
  std::string error;
  EXPECT_EQ(findFontFile(fontFamilyFor("Qwzx Other Texts"), false, &error), "");
  EXPECT_NE(error.find("Qwzx Missing Family"), std::string::npos) << error;
  EXPECT_NE(error.find("qwzx-fonts"), std::string::npos) << error;
}

TEST_F(WithFonts, TextInAMissingFontSaysSoAndStillGetsABox) {
  TextFormat f;
  f.font = "Qwzx Missing Serif";
  testing_support::LogCapture log;
  TextLayout l = layoutText("12", f, 0);
  EXPECT_EQ(log.count(LogLevel::Error, "render: texts in \"Qwzx Missing Serif\""), 1) << log.text();
  EXPECT_GT(l.width, 0);
  EXPECT_GT(l.lineHeight, 0);
}

TEST(TextMeasure, WithoutAMeasurerTextsGetRoughSizesAndTheLogSaysSoOnce) {
  // Returns the measurer that was installed, which is put back before the checks so that later
  // tests measure with it again.
  auto fonts = setTextMeasurer(nullptr);
  // The message is given once per process, so an earlier test could have used it up; the reset
  // lets it appear here.
  resetLogOnce();
  testing_support::LogCapture log;
  TextFormat f;
  f.size = 20;
  TextLayout one = layoutText("ab", f, 0), two = layoutText("abcd", f, 0);
  setTextMeasurer(fonts);
  EXPECT_EQ(log.count(LogLevel::Warning, "no text measurer is installed"), 1) << log.text();
  // The rough width is 0.55 of the size per character: "ab" at size 20 gives 2 * 20 * 0.55 = 22,
  // and "abcd" gives 44.
  EXPECT_DOUBLE_EQ(one.width, 2 * 20 * 0.55);
  EXPECT_DOUBLE_EQ(two.width, 2 * one.width);
  EXPECT_GT(one.lineHeight, 0);
}

TEST_F(WithFonts, WidthGrowsWithEachCharacterAndWithSize) {
  double one = widthOf("1"), two = widthOf("12"), three = widthOf("123");
  EXPECT_GT(one, 0);
  EXPECT_GT(two, one);
  EXPECT_GT(three, two);
  TextFormat big;
  big.size = 48;
  // The factor 2 relies on a default size of about 24; the tolerance leaves room for rounding and
  // hinting.
  EXPECT_NEAR(widthOf("123", big), 2 * three, 0.1 * three) << "widths must scale with the font size";
  TextFormat bold;
  bold.bold = true;
  EXPECT_GT(widthOf("Sumaventura", bold), widthOf("Sumaventura")) << "bold must use the bold face";
}

TEST_F(WithFonts, FixedStringMeasuresTheSameTwice) {
  TextLayout a = layoutText("¿Cuántas manzanas hay?", {}, 0);
  TextLayout b = layoutText("¿Cuántas manzanas hay?", {}, 0);
  EXPECT_GT(a.width, 0);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
}

TEST_F(WithFonts, AccentsAndSpanishMarksHaveRealWidths) {
  for (const char* s : {"¿", "¡", "ñ", "á", "é", "Ñ", "ü"}) EXPECT_GT(widthOf(s), 2) << s;
  // A missing glyph would draw as a box of some other width.
  EXPECT_NEAR(widthOf("ñ"), widthOf("n"), 1.0);
  EXPECT_NEAR(widthOf("á"), widthOf("a"), 1.0);
  EXPECT_GT(widthOf("¿Qué?"), widthOf("Qué?"));
}

TEST_F(WithFonts, NewlinesSplitLinesAndLeadingGoesBetweenThem) {
  TextFormat f;
  f.leading = 5;
  TextLayout one = layoutText("dos", f, 0);
  // Mixes both line endings: "\r\n" must count as one break, and no "\r" may stay in the text of
  // the second line.
  TextLayout l = layoutText("uno\ndos\r\ntres", f, 0);
  ASSERT_EQ(l.lines.size(), 3u);
  EXPECT_EQ(l.lines[1].text, "dos");
  EXPECT_EQ(l.lines[2].text, "tres");
  EXPECT_GT(l.lineHeight, 0);
  EXPECT_GT(l.ascent, 0);
  EXPECT_LT(l.ascent, l.lineHeight);
  EXPECT_EQ(one.height, one.lineHeight);
  // Leading counts between lines but not after the last, so three lines add 2 * 5 = 10 and the
  // single line above adds nothing.
  EXPECT_DOUBLE_EQ(l.height, 3 * l.lineHeight + 2 * 5);
  EXPECT_DOUBLE_EQ(l.width, std::max({l.lines[0].width, l.lines[1].width, l.lines[2].width}));
}

TEST_F(WithFonts, WrapsAtSpacesWithinTheWidthAndKeepsEveryWord) {
  const std::string text = "uno dos tres cuatro cinco seis siete";
  // One unit wider than the first three words, so they fit on a line together but "cuatro" no
  // longer does.
  double wrap = widthOf("uno dos tres") + 1;
  TextLayout l = layoutText(text, {}, wrap);
  ASSERT_GE(l.lines.size(), 3u);
  EXPECT_EQ(l.lines[0].text, "uno dos tres");
  std::string joined;
  for (auto& line : l.lines) {
    EXPECT_LE(line.width, wrap) << line.text;
    joined += (joined.empty() ? "" : " ") + line.text;
  }
  // The space at a break belongs to neither line; joining the lines with single spaces must give
  // back the whole text.
  EXPECT_EQ(joined, text);
  // A word wider than the box keeps a line of its own instead of vanishing.
  TextLayout narrow = layoutText("multiplicaciones y", {}, 10);
  ASSERT_EQ(narrow.lines.size(), 2u);
  EXPECT_EQ(narrow.lines[0].text, "multiplicaciones");
  EXPECT_EQ(layoutText(text, {}, 0).lines.size(), 1u) << "no width means no wrapping";
}

// A field's fit as the screens' audit reads it, and the shrink that gets a
// longer text there without going under the least size allowed.
TEST_F(WithFonts, AFieldShrinksItsTextUntilItFitsButNeverUnderTheLeastSize) {
  struct Case {
    const char* text;
    bool multiline;
    double width, height;
    bool fitsAt40, fitsAfter;
    double sizeAfter;  // 0: somewhere between 28 and 40
  };
  // Box widths derive from the text's own width at size 40. At 0.8 of it the text needs a size
  // near 32, which is allowed; at 0.5 it would need about 20, so shrinking stops at 28 and still
  // reports no fit.
  const double w = widthOf("Maximiliano", {.size = 40, .bold = true});
  const Case cases[] = {
      {"Maximiliano", false, w + 10, 60, true, true, 40},
      {"Maximiliano", false, w * 0.8, 60, false, true, 0},
      {"Maximiliano", false, w * 0.5, 60, false, false, 28},
      // Two words wrap into two lines; three long ones stay three lines at
      // any size and never fit a height of two.
      {"Maximiliano José", true, w + 10, 130, true, true, 40},
      {"Maximiliano Maximiliano Maximiliano", true, w + 10, 90, false, false, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
    TextField field(c.text, {.size = 40, .bold = true}, {0, 0, c.width, c.height});
    field.multiline = field.wordWrap = c.multiline;
    EXPECT_EQ(field.fits(), c.fitsAt40);
    // The result says whether the text fits at the size it ended on, so it must agree with fits()
    // right after.
    EXPECT_EQ(field.shrinkToFit(28), c.fitsAfter);
    EXPECT_EQ(field.fits(), c.fitsAfter);
    if (c.sizeAfter > 0) EXPECT_EQ(field.format().size, c.sizeAfter);
    else EXPECT_TRUE(field.format().size > 28 && field.format().size < 40) << field.format().size;
    // A short text after it takes the format's own size back.
    field.setText("Ana");
    EXPECT_TRUE(field.shrinkToFit(28));
    // Each shrink starts again from the field's original size and not from the last shrunken one,
    // or a field once reduced to 28 would stay small.
    EXPECT_EQ(field.format().size, 40);
  }
}
