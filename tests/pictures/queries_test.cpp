// Picture queries: cells, attributes by key and by number, animation steps,
// and the source export in its two notations.
#include <string>

#include "picture_fixture.h"
#include "pictures/picture_drawing.h"
#include "pictures/picture_queries.h"

namespace {

// Adds nothing to PictureTest. The centring values below rely on its 640 x 480 window.
class QueriesTest : public PictureTest {};

TEST_F(QueriesTest, AttributesOfAFiveByThreePicture) {
  // Record (10, 20, 15, 23): SIZEX = 15 - 10 - 1 = 4 and SIZEY = 2. MAXX and X2 are 14, MAXY and
  // Y2 are 22, and X and Y are the left and top. NUMBER answers 14, the same as MAXX.
  insert_picture(info("pic", 10, 20, 15, 23));
  const struct {
    const char* key;
    int number;  // 0: no number of its own
    std::int32_t value;
  } cases[] = {
      {"NUMBER", 1, 14}, {"MAXX", 2, 14},  {"X2", 0, 14},        {"MAXY", 3, 22},      {"Y2", 0, 22},
      {"SIZEX", 4, 4},   {"SIZEY", 5, 2},  {"X", 6, 10},         {"Y", 7, 20},
      // 320 - 2 - 10 and 240 - 1 - 20 in a 640 x 480 window.
      {"CENTERX", 8, 308}, {"CENTERY", 9, 219}, {"CENTERX2", 10, 322}, {"CENTERY2", 11, 241},
  };
  // Each key is checked twice, in capitals against "pic" and in small letters against "PIC", so
  // both keys and names are matched in any case. The numbered form looks the picture up by slot (1
  // here) and the attribute by the number in the table.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(picture_attribute("pic", c.key), c.value);
    std::string lower = c.key;
    for (char& ch : lower) ch = char(std::tolower(ch));
    EXPECT_EQ(picture_attribute("PIC", lower), c.value);
    if (c.number) {
      EXPECT_EQ(picture_attribute_by_number(1, c.number), c.value);
    }
  }
  // An unknown picture, an unknown key, slot 0 and attribute number 12 all answer 0.
  EXPECT_EQ(picture_attribute("missing", "SIZEX"), 0);
  EXPECT_EQ(picture_attribute("pic", "WIDTH"), 0);
  EXPECT_EQ(picture_attribute_by_number(0, 4), 0);
  EXPECT_EQ(picture_attribute_by_number(1, 12), 0);
}

TEST_F(QueriesTest, CentringOffsetsTruncateTowardZero) {
  // A picture left of the memory's origin: negative values divide toward 0.
  insert_picture(info("neg", -7, -9, -2, -4));
  EXPECT_EQ(picture_attribute("neg", "SIZEX"), 4);
  EXPECT_EQ(picture_attribute("neg", "CENTERX"), 320 - 2 + 7);
  // SIZEX here is 2000 - 0 - 1 = 1999, and 1999 / 2 truncates to 999, so CENTERX is 320 - 999.
  insert_picture(info("wide", 0, 0, 2000, 3));
  EXPECT_EQ(picture_attribute("wide", "CENTERX"), 320 - 999);
}

TEST_F(QueriesTest, AnimationStepShowsOneFrameAndAnswersTheNext) {
  // Frame f is a one-cell picture flame_f at cell (f * 10 + 1, 1) with colour 0x100 * f. Drawn at
  // (50, 60), that cell shows at window pixel (51, 61).
  for (int f = 1; f <= 4; ++f) {
    set_picture_memory_pixel(f * 10 + 1, 1, Colour(0x100 * f));
    insert_picture(info("flame_" + std::to_string(f), f * 10, 0, f * 10 + 1, 1));
  }
  // With no transparent colour set, every frame's cell is drawn.
  clear_transparent_colour();
  // Frame 3 of 4 shows 0x300 and answers 1, and frame 1 shows 0x100 and answers 2. A frame with no
  // picture draws nothing, and the window keeps the previous frame's pixel.
  EXPECT_EQ(animation_step("flame", 50, 60, 10, 3, 4), 1);
  EXPECT_EQ(get_pixel(51, 61), 0x300u);
  EXPECT_EQ(animation_step("flame", 50, 60, 10, 1, 4), 2);
  EXPECT_EQ(get_pixel(51, 61), 0x100u);
  EXPECT_EQ(animation_step("flame", 50, 60, 10, 9, 4), 1);  // no frame 9: nothing drawn
  EXPECT_EQ(get_pixel(51, 61), 0x100u);
}

// A 3 x 2 picture: (0,0) 255, (1,0) background, (2,0) 65536, (0,1) 0,
// (1,1) 7, (2,1) background.
void make_export_picture(Colour bk) {
  // px[i][j] is column i and row j, written to cells (41 + i, 31 + j). Two of the cells are set to
  // the background colour bk, so each export skips them.
  const Colour px[3][2] = {{255, 0}, {bk, 7}, {65536, bk}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) set_picture_memory_pixel(41 + i, 31 + j, px[i][j]);
  insert_picture(info("logo", 40, 30, 43, 32));
}

TEST_F(QueriesTest, ExportModeOneLineForLine) {
  make_export_picture(12);
  // Mode 1 writes Pascal text with CR LF line ends. It fills the whole array with the background,
  // then writes one assignment per cell that differs from it, column by column with the row inner:
  // (1,1), (1,2), (2,2), (3,1). The value 0 is written here because the background is 12. The
  // second bound printed is the picture's height.
  export_picture_source("logo", "logo.pas", "L", 12, 1);
  EXPECT_EQ(read_bytes("logo.pas"),
            "var\r\n"
            "L:array[1..3,2..] of integer;\r\n"
            "for x:=1 to 3 do \r\n"
            " for y:=1 to 2 do L[x,y]:=12;\r\n"
            "L[1,1]:=255;\r\n"
            "L[1,2]:=0;\r\n"
            "L[2,2]:=7;\r\n"
            "L[3,1]:=65536;\r\n");
}

TEST_F(QueriesTest, ExportModeTwoLineForLine) {
  make_export_picture(0);
  // Mode 2 writes a C function with 0-based indices. Its array is one larger than the picture on
  // each axis, and the function is named after the stored record name ("logo"). With background 0,
  // the cell holding 0 is skipped, unlike in mode 1.
  export_picture_source("LOGO", "logo.cpp", "pic", 0, 2);
  EXPECT_EQ(read_bytes("logo.cpp"),
            "//using namespace std;\r\n"
            "void draw_logo(int xdraw,int ydraw) {\r\n"
            "int pic[4][3];\r\n"
            "int i=0;\r\n"
            "for (int x=0; x<3; x++) { \r\n"
            " for (int y=0; y<2; y++) { pic[x][y]=0; }\r\n"
            "                                  }  \r\n"
            "pic[0][0]=255;\r\n"
            "pic[1][1]=7;\r\n"
            "pic[2][0]=65536;\r\n"
            "for (int x=xdraw; x<xdraw+3; x++) { \r\n"
            " for (int y=ydraw; y<ydraw+2; y++) { PutPixel(x,y,pic[x-xdraw][y-ydraw]); }\r\n"
            "                                              }  \r\n"
            "}\r\n");
}

// Any mode other than 1 or 2, and an unknown picture name, still create the file but leave it
// empty, replacing the old text. A path in a folder that does not exist creates nothing.
TEST_F(QueriesTest, ExportOtherModesAndUnknownNamesLeaveAnEmptyFile) {
  make_export_picture(0);
  write_bytes("three.txt", "old text");
  export_picture_source("logo", "three.txt", "L", 0, 3);
  EXPECT_TRUE(file_exists("three.txt"));
  EXPECT_EQ(read_bytes("three.txt"), "");
  export_picture_source("nothing", "none.txt", "L", 0, 1);
  EXPECT_TRUE(file_exists("none.txt"));
  EXPECT_EQ(read_bytes("none.txt"), "");
  // A folder that does not exist: no file, nothing else happens.
  export_picture_source("logo", "no/such/folder/x.txt", "L", 0, 1);
  EXPECT_FALSE(file_exists("no/such/folder/x.txt"));
}

TEST_F(QueriesTest, TheSpecimenExportOfATwoByOnePicture) {
  set_picture_memory_pixel(1, 1, 255);
  set_picture_memory_pixel(2, 1, 0);
  insert_picture(info("two", 0, 0, 2, 1));
  // With background 0, only cell (1, 1) gets a line. The array's second bound is the height 1.
  export_picture_source("two", "two.pas", "L", 0, 1);
  EXPECT_EQ(read_bytes("two.pas"),
            "var\r\nL:array[1..2,1..] of integer;\r\nfor x:=1 to 2 do \r\n for y:=1 to 1 do L[x,y]:=0;\r\n"
            "L[1,1]:=255;\r\n");
}

}  // namespace
