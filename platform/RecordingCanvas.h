#pragma once
// A canvas for tests: records every drawing call with the state it was made in, and
// measures text with fixed metrics so that layout tests give exact pixels:
//   font height -11 (the default): every character 6 pixels wide, every text 13 high;
//   other heights h: text height |h| + 2, character width (|h| + 1) / 2
//   (height 0 asks for the default font and measures like -11).
// Characters are UTF-8 code points. The empty text is 0 wide and still 13 high.
#include <string>
#include <vector>

#include "platform/Canvas.h"

class RecordingCanvas : public Canvas {
public:
    enum class Op { MoveTo, LineTo, Rectangle, FillRect, Ellipse, TextOut, Draw, StretchDraw, SetClipRect, ClearClip };
    struct Call {
        Op op;
        int a = 0, b = 0, c = 0, d = 0;   // coordinates: x,y / L,T,R,B
        std::string text;                 // TextOut only
        TPen pen;
        TBrush brush;
        TFont font;
        TPoint from;   // LineTo: the pen position before the call
        double hatchScale = 1;
    };

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void FillRect(const TRect& r) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void TextOut(int x, int y, std::string_view text) override;
    int TextWidth(std::string_view text) override;
    int TextHeight(std::string_view text) override;
    void Draw(int x, int y, const QImage& picture) override;
    void StretchDraw(const TRect& r, const QImage& picture) override;
    void SetClipRect(const TRect& r) override;
    void ClearClip() override;
    // The batched drawing form stays reachable beside the text form below.
    using Canvas::Lines;

    const std::vector<Call>& Calls() const { return calls_; }
    // Calls of one kind only.
    std::vector<Call> CallsOf(Op op) const;
    // One line per call, e.g. "LineTo(10,5)->(20,5)" or "TextOut(3,4,'1,5')".
    // The forms: "MoveTo(x,y)", "LineTo(fromX,fromY)->(x,y)", "Rectangle(L,T,R,B)",
    // "FillRect(L,T,R,B)", "Ellipse(L,T,R,B)", "TextOut(x,y,'text')", "Draw(x,y,WxH)" with the
    // picture's size, "StretchDraw(L,T,R,B)", "SetClipRect(L,T,R,B)", "ClearClip()".
    std::vector<std::string> Lines() const;
    void Reset() { calls_.clear(); }

private:
    Call Make(Op op, int a = 0, int b = 0, int c = 0, int d = 0) const;
    std::vector<Call> calls_;
};
