/*
 * Draws small 10 by 10 maps onto a recording canvas and checks the calls NetzZeichnen issues. Each
 * test builds a TNetz, passes it with a TZeichenParameter and reads the recorded operations back,
 * in full order through Calls or by kind through CallsOf. The five parameter values act in order
 * as square side, x offset, y offset, circle half-width and link distance. A weight w lands on
 * pixel w * side + offset, rounded, so the expected rectangles follow from these numbers.
 */
#include <gtest/gtest.h>

#include <utility>

#include "platform/RecordingCanvas.h"
#include "som/NetzZeichnen.h"

namespace {

using Op = RecordingCanvas::Op;

// A regular map: neuron (i, j) at w1 = j / 20 + 0.2, w2 = i / 20 + 0.2; neighbours 0.05 apart.
TNetz Gitter()
{
    TNetz netz;
    for (int i = 1; i <= 10; ++i)
        for (int j = 1; j <= 10; ++j) {
            // The indices are written along with the weights because links depend on i and j; a
            // map whose indices stay 0 gets no links.
            TNeuron& n = netz(i, j);
            n.i = i;
            n.j = j;
            n.w1 = j / 20.0 + 0.2;
            n.w2 = i / 20.0 + 0.2;
        }
    return netz;
}

TEST(NetzZeichnenTest, FrameThenCirclesInStorageOrderThenLinksWithTheUnchangedPen)
{
    RecordingCanvas canvas;
    const TNetz netz = Gitter();
    const TZeichenParameter p{200, 252, 200, 10, 0.2};
    const TRect bounds = NetzZeichnen(canvas, netz, p);

    const auto& calls = canvas.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].op, Op::Rectangle);
    // The frame surrounds the square by one half-width: 252 - 10 = 242 and 200 - 10 = 190 at the
    // top left, 252 + 200 + 10 = 462 and 200 + 200 + 10 = 410 at the bottom right.
    EXPECT_EQ((TRect{calls[0].a, calls[0].b, calls[0].c, calls[0].d}), (TRect{242, 190, 462, 410}));
    EXPECT_EQ(calls[0].brush.color, clWhite);
    EXPECT_EQ(calls[0].brush.style, bsSolid);

    const auto ellipses = canvas.CallsOf(Op::Ellipse);
    ASSERT_EQ(ellipses.size(), 100u);
    for (int k = 0; k < 100; ++k) {
        const TNeuron& n = netz.Neuronen[k];
        const int x = static_cast<int>(std::nearbyint(n.w1 * 200 + 252));
        const int y = static_cast<int>(std::nearbyint(n.w2 * 200 + 200));
        EXPECT_EQ((TRect{ellipses[k].a, ellipses[k].b, ellipses[k].c, ellipses[k].d}),
                  (TRect{x - 10, y - 10, x + 10, y + 10}));
        EXPECT_EQ(ellipses[k].brush.color, clWhite);
    }
    // Every grid edge once, each neuron's right neighbour before its lower one, after all circles.
    const auto lines = canvas.CallsOf(Op::LineTo);
    // A 10 by 10 grid has 10 * 9 edges to the right and 9 * 10 downwards, 180 in all, and the
    // spacing 0.05 is below the link distance 0.2.
    ASSERT_EQ(lines.size(), 180u);
    // Neuron (1, 1) has both weights 0.25, so it sits at 0.25 * 200 + 252 = 302 and 0.25 * 200 +
    // 200 = 250; a neighbour is 0.05 * 200 = 10 pixels away.
    EXPECT_EQ(lines[0].from, (TPoint{302, 250}));
    EXPECT_EQ((TPoint{lines[0].a, lines[0].b}), (TPoint{312, 250}));
    EXPECT_EQ(lines[1].from, (TPoint{302, 250}));
    EXPECT_EQ((TPoint{lines[1].a, lines[1].b}), (TPoint{302, 260}));
    size_t letzteEllipse = 0;
    for (size_t k = 0; k < calls.size(); ++k) {
        if (calls[k].op == Op::Ellipse)
            letzteEllipse = k;
        EXPECT_EQ(calls[k].pen, TPen{}) << k;
    }
    for (size_t k = 0; k < letzteEllipse; ++k)
        EXPECT_NE(calls[k].op, Op::LineTo);

    // The returned rectangle has to cover the frame and reach at least one pixel past its right
    // edge 462 and bottom edge 410.
    EXPECT_LE(bounds.Left, 242);
    EXPECT_LE(bounds.Top, 190);
    EXPECT_GE(bounds.Right, 463);
    EXPECT_GE(bounds.Bottom, 411);
    // The map itself keeps its pixel fields untouched.
    EXPECT_EQ(netz(1, 1).x, 0);
}

TEST(NetzZeichnenTest, PositionsRoundHalvesToEven)
{
    TNetz netz = Gitter();
    // Side 2 turns these weights into exact halves. The offsets 100 and 50 are even, so rounding
    // before or after adding them gives the same pixel.
    netz(1, 1).w1 = 0.25;   // 0.5 -> 0
    netz(1, 1).w2 = 0.75;   // 1.5 -> 2
    netz(1, 2).w1 = 1.25;   // 2.5 -> 2
    netz(1, 2).w2 = 1.75;   // 3.5 -> 4
    RecordingCanvas canvas;
    NetzZeichnen(canvas, netz, TZeichenParameter{2, 100, 50, 3, 0.0});
    const auto e = canvas.CallsOf(Op::Ellipse);
    // Adding the half-width 3 to a circle's left and top edge gives its centre back.
    EXPECT_EQ((TPoint{e[0].a + 3, e[0].b + 3}), (TPoint{100, 52}));
    EXPECT_EQ((TPoint{e[1].a + 3, e[1].b + 3}), (TPoint{102, 54}));
}

TEST(NetzZeichnenTest, WinCountsChooseTheColours)
{
    // Both ends of each band are listed, so a limit shifted by one win shows up.
    const std::pair<int, TColor> faelle[] = {{0, clWhite},   {5, clWhite},   {6, clYellow}, {10, clYellow},
                                             {11, clLime},   {15, clLime},   {16, clAqua},  {20, clAqua},
                                             {21, clBlue},   {25, clBlue},   {26, clRed},   {30, clRed},
                                             {31, clPurple}, {35, clPurple}, {36, clBlack}, {5000, clBlack}};
    for (auto [siege, farbe] : faelle)
        EXPECT_EQ(SiegFarbe(siege), farbe) << siege;
    EXPECT_EQ(clPurple, RGB(128, 0, 128));

    TNetz netz = Gitter();
    netz(3, 7).Siege = 36;
    RecordingCanvas canvas;
    NetzZeichnen(canvas, netz, TZeichenParameter{});
    const auto e = canvas.CallsOf(Op::Ellipse);
    // Storage runs row by row from 0, so neuron (3, 7) is at (3 - 1) * 10 + (7 - 1) = 26; 25 is
    // its left neighbour without wins.
    EXPECT_EQ(e[2 * 10 + 6].brush.color, clBlack);
    EXPECT_EQ(e[2 * 10 + 5].brush.color, clWhite);
}

TEST(NetzZeichnenTest, LinksOnlyBelowTheSensitivityStrictly)
{
    // Neighbours exactly 0.25 apart: no link at 0.25, all of them a hair above.
    TNetz netz;
    // Multiples of 0.25 are exact in binary, so the distance equals the limit precisely and
    // rounding cannot decide the strict comparison.
    for (int i = 1; i <= 10; ++i)
        for (int j = 1; j <= 10; ++j)
            netz(i, j) = TNeuron{i, j, j * 0.25, i * 0.25, 0, 0, 0};
    for (auto [sens, anzahl] : {std::pair{0.0, 0u}, std::pair{0.25, 0u}, std::pair{0.2500001, 180u}}) {
        RecordingCanvas canvas;
        NetzZeichnen(canvas, netz, TZeichenParameter{200, 252, 200, 10, sens});
        EXPECT_EQ(canvas.CallsOf(Op::LineTo).size(), anzahl) << sens;
    }
    // Only grid neighbours are joined, however close other neurons are.
    netz(1, 1).w1 = netz(2, 2).w1;
    // Neuron (1, 1) now lies on (2, 2), its diagonal and therefore no grid neighbour. Its real
    // neighbours (1, 2) and (2, 1) stay 0.25 away, above the 0.1 used below.
    netz(1, 1).w2 = netz(2, 2).w2;
    RecordingCanvas canvas;
    NetzZeichnen(canvas, netz, TZeichenParameter{200, 252, 200, 10, 0.1});
    EXPECT_TRUE(canvas.CallsOf(Op::LineTo).empty());
}

TEST(NetzZeichnenTest, ZeroSideAndUnwrittenMapPileAllCirclesAtTheCorner)
{
    RecordingCanvas canvas;
    // With side 0 the weights drop out: frame and circles shrink to the same square of half-width
    // 10 around (300, 150).
    NetzZeichnen(canvas, Gitter(), TZeichenParameter{0, 300, 150, 10, 0.2});
    const auto frame = canvas.CallsOf(Op::Rectangle);
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ((TRect{frame[0].a, frame[0].b, frame[0].c, frame[0].d}), (TRect{290, 140, 310, 160}));
    for (const auto& e : canvas.CallsOf(Op::Ellipse))
        EXPECT_EQ((TRect{e.a, e.b, e.c, e.d}), (TRect{290, 140, 310, 160}));

    // A slot no run has written: indices 0, so nothing counts as a neighbour.
    RecordingCanvas leer;
    // All weights are 0 too, so the distances are 0 and below 0.2; the indices alone keep links
    // from being drawn.
    NetzZeichnen(leer, TNetz{}, TZeichenParameter{200, 252, 200, 10, 0.2});
    const auto e = leer.CallsOf(Op::Ellipse);
    ASSERT_EQ(e.size(), 100u);
    for (const auto& c : e) {
        EXPECT_EQ((TRect{c.a, c.b, c.c, c.d}), (TRect{242, 190, 262, 210}));
        EXPECT_EQ(c.brush.color, clWhite);
    }
    EXPECT_TRUE(leer.CallsOf(Op::LineTo).empty());
}

}   // namespace
