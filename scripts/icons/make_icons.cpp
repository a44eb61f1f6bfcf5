// Draws pux's own command icon set: simple flat glyphs on a 64-unit grid, written as
// PNG files <name>_16/_32/_48/_64.png into the standard skin folder.
// Build and run: scripts/icons/make_icons.sh

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace {

using Glyph = std::function<void(QPainter&, QColor)>;

// darker(150) divides the colour's HSV value by 1.5 and keeps the hue, so a value of 240 becomes
// 160. Fill takes its outlines from here, and some glyphs use it for a darker detail such as the
// keyhole.
QColor Dark(QColor c) { return c.darker(150); }

// Sets up for strokes: the brush is cleared, so a closed shape drawn after this shows only its
// outline. The state stays on the painter until the next Pen or Fill. The round cap is also what
// lets drawPoint leave a round dot as wide as w, which several glyphs rely on.
void Pen(QPainter& p, QColor c, double w = 5) {
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

// Sets up for filled shapes and replaces both the pen and the brush, so nothing of an earlier Pen
// call is left. The outline is derived from the fill: the near-white 250 used for paper gets a
// grey outline of about 167, which keeps white parts visible on a white toolbar.
void Fill(QPainter& p, QColor c) {
    p.setPen(QPen(Dark(c), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c);
}

// Paints from back to front: the page with its corner cut off, then the text lines, then the
// folded corner over the cut. The fold shares the points (40, 6) and (52, 18) with the page, so
// moving the cut means changing both paths.
void Document(QPainter& p, QColor c) {
    QPainterPath path;
    path.moveTo(14, 6); path.lineTo(40, 6); path.lineTo(52, 18); path.lineTo(52, 58); path.lineTo(14, 58); path.closeSubpath();
    Fill(p, QColor(250, 250, 250));
    p.drawPath(path);
    Pen(p, c, 3);
    for (int y : {26, 34, 42, 50}) p.drawLine(21, y, 45, y);
    Fill(p, c);
    QPainterPath fold; fold.moveTo(40, 6); fold.lineTo(40, 18); fold.lineTo(52, 18); fold.closeSubpath();
    p.drawPath(fold);
}

// The back panel goes first in a lighter shade, because the slanted front panel must cover its
// lower part.
void Folder(QPainter& p, QColor c) {
    Fill(p, c.lighter(120));
    QPainterPath back; back.moveTo(4, 14); back.lineTo(24, 14); back.lineTo(29, 20); back.lineTo(60, 20); back.lineTo(60, 54); back.lineTo(4, 54); back.closeSubpath();
    p.drawPath(back);
    Fill(p, c);
    QPainterPath front; front.moveTo(4, 54); front.lineTo(12, 28); front.lineTo(62, 28); front.lineTo(56, 54); front.closeSubpath();
    p.drawPath(front);
}

void Disk(QPainter& p, QColor c) {
    Fill(p, c);
    p.drawRoundedRect(QRectF(8, 8, 48, 48), 5, 5);
    Fill(p, QColor(245, 245, 245));
    p.drawRect(QRectF(17, 8, 30, 17));
    p.drawRect(QRectF(15, 36, 34, 20));
    Fill(p, Dark(c));
    p.drawRect(QRectF(36, 11, 7, 11));
}

// The order makes the paper pass through the machine: the upper sheet ends at y 26 and the body,
// starting at 24, hides its edge, while the lower sheet is drawn after the body and lies over it
// from y 40.
void Printer(QPainter& p, QColor c) {
    Fill(p, QColor(250, 250, 250));
    p.drawRect(QRectF(18, 6, 28, 20));
    Fill(p, c);
    p.drawRoundedRect(QRectF(6, 24, 52, 24), 5, 5);
    Fill(p, QColor(250, 250, 250));
    p.drawRect(QRectF(18, 40, 28, 18));
    Pen(p, c, 2.5);
    p.drawLine(23, 47, 41, 47);
    p.drawLine(23, 52, 37, 52);
}

void Person(QPainter& p, QColor c) {
    const double dx = 0;
    const double scale = 1;
    Fill(p, c);
    p.drawEllipse(QPointF(32 + dx, 20), 10 * scale, 10 * scale);
    QPainterPath body;
    // The curve does not reach its control points. With ends at y 58 and controls at y 36 its top
    // lies at (58 + 3*36 + 3*36 + 58) / 8 = 41.5, which leaves a gap below the head, whose lower
    // edge is at y 30.
    body.moveTo(12 + dx, 58); body.cubicTo(12 + dx, 36, 52 + dx, 36, 52 + dx, 58); body.closeSubpath();
    p.drawPath(body);
}

// The smaller, lighter figure behind has to be painted first, since the front one overlaps its
// shoulders.
void People(QPainter& p, QColor c) {
    Fill(p, c.lighter(130));
    p.drawEllipse(QPointF(44, 18), 8, 8);
    QPainterPath b2; b2.moveTo(30, 50); b2.cubicTo(30, 32, 60, 32, 60, 50); b2.closeSubpath();
    p.drawPath(b2);
    Fill(p, c);
    p.drawEllipse(QPointF(24, 24), 10, 10);
    QPainterPath b1; b1.moveTo(4, 60); b1.cubicTo(4, 38, 44, 38, 44, 60); b1.closeSubpath();
    p.drawPath(b1);
}

void Book(QPainter& p, QColor c) {
    Fill(p, c);
    p.drawRoundedRect(QRectF(12, 6, 40, 52), 4, 4);
    Fill(p, QColor(250, 250, 250));
    p.drawRect(QRectF(16, 48, 36, 6));
    Pen(p, QColor(255, 255, 255), 3);
    p.drawLine(22, 18, 42, 18);
    p.drawLine(22, 26, 36, 26);
}

void Door(QPainter& p, QColor c) {
    Fill(p, QColor(230, 230, 230));
    p.drawRect(QRectF(10, 6, 44, 52));
    Fill(p, c);
    // The two upright edges differ, y 10 to 58 at the left and 14 to 60 at the right. That slant
    // makes the leaf look swung open within its frame.
    QPainterPath door; door.moveTo(14, 58); door.lineTo(14, 10); door.lineTo(40, 14); door.lineTo(40, 60); door.closeSubpath();
    p.drawPath(door);
    Fill(p, QColor(250, 220, 90));
    p.drawEllipse(QPointF(34, 36), 3, 3);
}

void Building(QPainter& p, QColor c) {
    Fill(p, c);
    QPainterPath roof; roof.moveTo(4, 26); roof.lineTo(32, 6); roof.lineTo(60, 26); roof.closeSubpath();
    p.drawPath(roof);
    p.drawRect(QRectF(8, 26, 48, 30));
    Fill(p, QColor(250, 250, 250));
    // Three windows, 9 wide with steps of 13: x 14 to 23, 27 to 36 and 40 to 49. The door below
    // them is drawn with the same white fill, as no Fill or Pen comes between.
    for (int x : {14, 27, 40}) p.drawRect(QRectF(x, 32, 9, 10));
    p.drawRect(QRectF(27, 44, 10, 12));
}

void Gear(QPainter& p, QColor c) {
    Fill(p, c);
    QPainterPath path;
    // Sixteen corners, 22.5 degrees apart, alternate between radius 28 and 21 and so give eight
    // teeth. Corner 0 is (60, 32) and corner 1 about (51.4, 40.0). An odd number of corners would
    // put two equal radii side by side where the outline closes.
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        const double r = (i % 2 == 0) ? 28 : 21;
        const QPointF pt(32 + r * std::cos(a), 32 + r * std::sin(a));
        // The first corner must be a moveTo; a lineTo on an empty path would start from the origin
        // and drag a spike to (0, 0).
        if (i == 0) path.moveTo(pt); else path.lineTo(pt);
    }
    path.closeSubpath();
    p.drawPath(path);
    Fill(p, QColor(250, 250, 250));
    p.drawEllipse(QPointF(32, 32), 9, 9);
}

// The handle starts at (38, 38), which is on the rim of the lens: 26 + 17 * cos 45° is about 38.
// It is drawn first so that the lens covers the inner half of its round end.
void Magnifier(QPainter& p, QColor c) {
    Pen(p, c, 7);
    p.drawLine(38, 38, 56, 56);
    Fill(p, QColor(230, 240, 255));
    // Replaces just the thin outline set by Fill with a thicker rim and keeps the pale brush for
    // the glass. It therefore has to follow Fill, which would overwrite the pen.
    p.setPen(QPen(c, 5));
    p.drawEllipse(QPointF(26, 26), 17, 17);
}

void Arrow(QPainter& p, QColor c, bool bRight) {
    Fill(p, c);
    QPainterPath path;
    if (bRight) {
        path.moveTo(8, 24); path.lineTo(32, 24); path.lineTo(32, 10); path.lineTo(58, 32); path.lineTo(32, 54); path.lineTo(32, 40); path.lineTo(8, 40);
    } else {
        // The mirror image of the right arrow, with x replaced by 64 - x: 8 becomes 56 and the tip
        // at 58 becomes 6. A change to one outline needs the same change in the other.
        path.moveTo(56, 24); path.lineTo(32, 24); path.lineTo(32, 10); path.lineTo(6, 32); path.lineTo(32, 54); path.lineTo(32, 40); path.lineTo(56, 40);
    }
    path.closeSubpath();
    p.drawPath(path);
}

void Plus(QPainter& p, QColor c) {
    Fill(p, c);
    p.drawEllipse(QPointF(32, 32), 26, 26);
    Pen(p, QColor(255, 255, 255), 7);
    p.drawLine(32, 18, 32, 46);
    p.drawLine(18, 32, 46, 32);
}

void Cross(QPainter& p, QColor c) {
    Fill(p, c);
    p.drawEllipse(QPointF(32, 32), 26, 26);
    Pen(p, QColor(255, 255, 255), 7);
    p.drawLine(22, 22, 42, 42);
    p.drawLine(42, 22, 22, 42);
}

// Qt measures arcs in sixteenths of a degree, anticlockwise from three o'clock, so 0 to 180 * 16
// is the upper half of the ellipse. Closed, the shackle spans x 20 to 44 with both legs running to
// y 30; open, it is shifted by 10 and has one short leg at x 54, beside the body. The body comes
// afterwards because it starts at y 28 and hides the ends of the closed legs.
void Padlock(QPainter& p, QColor c, bool bOpen) {
    Pen(p, QColor(120, 120, 120), 6);
    if (bOpen) p.drawArc(QRectF(30, 6, 24, 30), 0, 180 * 16);
    else p.drawArc(QRectF(20, 6, 24, 30), 0, 180 * 16);
    if (!bOpen) { p.drawLine(20, 21, 20, 30); p.drawLine(44, 21, 44, 30); }
    else p.drawLine(54, 21, 54, 26);
    Fill(p, c);
    p.drawRoundedRect(QRectF(12, 28, 40, 30), 5, 5);
    Fill(p, Dark(c));
    p.drawEllipse(QPointF(32, 41), 4, 4);
}

void Tick(QPainter& p, QColor c) {
    Fill(p, c);
    p.drawEllipse(QPointF(32, 32), 26, 26);
    Pen(p, QColor(255, 255, 255), 7);
    p.drawPolyline(QPolygonF({QPointF(19, 33), QPointF(28, 42), QPointF(45, 23)}));
}

void Dot(QPainter& p, QColor c) {
    Fill(p, c);
    p.drawEllipse(QPointF(32, 32), 26, 26);
    Fill(p, QColor(255, 255, 255));
    p.drawEllipse(QPointF(32, 32), 9, 9);
}

void Warning(QPainter& p, QColor c) {
    Fill(p, c);
    QPainterPath path;
    path.moveTo(32, 6); path.lineTo(60, 56); path.lineTo(4, 56); path.closeSubpath();
    p.drawPath(path);
    Pen(p, QColor(255, 255, 255), 7);
    p.drawLine(32, 24, 32, 38);
    // A point drawn with the round 7-unit pen is a disc from y 44.5 to 51.5. The stroke above ends
    // at 38 plus its cap of 3.5, so 3 units stay free between them; a wider pen closes that gap
    // from both sides.
    p.drawPoint(QPointF(32, 48));
}

void Question(QPainter& p, QColor c) {
    Fill(p, c);
    p.drawEllipse(QPointF(32, 32), 26, 26);
    Pen(p, QColor(255, 255, 255), 6);
    // Starts at the bottom of the circle and runs 270 degrees anticlockwise over the right side
    // and the top to the left, leaving the lower left quarter open. The arc starts at (32, 32),
    // where the stem drawn next begins.
    p.drawArc(QRectF(23, 14, 18, 18), -90 * 16, 270 * 16);
    p.drawLine(32, 32, 32, 38);
    p.setBrush(Qt::white);
    p.drawPoint(QPointF(32, 47));
}

void Info(QPainter& p, QColor c) {
    Fill(p, c);
    p.drawEllipse(QPointF(32, 32), 26, 26);
    Pen(p, QColor(255, 255, 255), 7);
    p.drawPoint(QPointF(32, 19));
    p.drawLine(32, 29, 32, 46);
}

void Envelope(QPainter& p, QColor c) {
    Fill(p, QColor(250, 250, 250));
    p.drawRect(QRectF(6, 14, 52, 36));
    Pen(p, c, 4);
    // The same rectangle again, now as a coloured frame: Pen has cleared the brush, so the white
    // inside stays.
    p.drawRect(QRectF(6, 14, 52, 36));
    p.drawPolyline(QPolygonF({QPointF(6, 14), QPointF(32, 36), QPointF(58, 14)}));
}

void Globe(QPainter& p, QColor c) {
    Fill(p, c.lighter(140));
    p.drawEllipse(QPointF(32, 32), 26, 26);
    Pen(p, c, 3);
    p.drawEllipse(QPointF(32, 32), 11, 26);
    p.drawLine(6, 32, 58, 32);
    p.drawLine(32, 6, 32, 58);
}

// The bars stand on the axis at y 56, so top plus height must come to 56 for a bar, as in 34 + 22,
// 18 + 38 and 26 + 30. They are painted after the axis and cover it where they stand.
void Chart(QPainter& p, QColor c) {
    Pen(p, QColor(90, 90, 90), 3);
    p.drawLine(8, 56, 58, 56);
    Fill(p, c);
    p.drawRect(QRectF(12, 34, 10, 22));
    p.drawRect(QRectF(27, 18, 10, 38));
    Fill(p, c.lighter(140));
    p.drawRect(QRectF(42, 26, 10, 30));
}

void Calendar(QPainter& p, QColor c) {
    Fill(p, QColor(250, 250, 250));
    p.drawRoundedRect(QRectF(8, 10, 48, 46), 4, 4);
    Fill(p, c);
    p.drawRect(QRectF(8, 10, 48, 12));
    Pen(p, c, 2.5);
    for (int y : {30, 38, 46}) for (int x : {16, 26, 36, 46}) p.drawPoint(QPointF(x, y));
}

void Grid(QPainter& p, QColor c) {
    Fill(p, QColor(250, 250, 250));
    p.drawRect(QRectF(6, 8, 52, 48));
    Fill(p, c);
    p.drawRect(QRectF(6, 8, 52, 10));
    // Changes the fill alone and keeps the dark outline from Fill. The column starts at the same
    // corner as the header row and, being drawn later, covers the header's left end.
    p.setBrush(c.lighter(140));
    p.drawRect(QRectF(6, 8, 12, 48));
    Pen(p, QColor(150, 150, 150), 1.5);
    for (int x : {28, 38, 48}) p.drawLine(x, 18, x, 56);
    for (int y : {28, 38, 47}) p.drawLine(18, y, 58, y);
    // The two marked cells sit one unit inside the lines drawn above: x 29 to 38 between the lines
    // at 28 and 38, and x 39 to 48 in the next column. The second is 8 high, not 9, because its
    // row runs only from 38 to 47.
    Fill(p, QColor(250, 190, 60));
    p.drawRect(QRectF(29, 29, 9, 9));
    p.drawRect(QRectF(39, 39, 9, 8));
}

void Lightning(QPainter& p, QColor c) {
    Fill(p, c);
    QPainterPath path;
    path.moveTo(36, 4); path.lineTo(14, 36); path.lineTo(30, 36); path.lineTo(24, 60); path.lineTo(50, 26); path.lineTo(34, 26); path.lineTo(42, 4);
    path.closeSubpath();
    p.drawPath(path);
}

void Cloud(QPainter& p, QColor c) {
    Fill(p, c);
    QPainterPath path;
    path.addEllipse(QPointF(22, 38), 14, 12);
    path.addEllipse(QPointF(36, 28), 16, 16);
    path.addEllipse(QPointF(47, 40), 11, 10);
    path.addRect(QRectF(22, 38, 26, 12));
    // simplified() merges the overlapping parts into one outline. Without it the borders of the
    // ellipses would show inside the cloud, and the path's default odd-even fill would leave holes
    // where two parts overlap.
    p.drawPath(path.simplified());
}

void Eye(QPainter& p, QColor c) {
    Fill(p, QColor(250, 250, 250));
    QPainterPath path;
    // Each lid is a quadratic curve that gets halfway to its control point: from y 32 towards 6 it
    // peaks at 19, and the lower one at 45. The iris, from y 21 to 43, just fits between them.
    path.moveTo(4, 32); path.quadTo(32, 6, 60, 32); path.quadTo(32, 58, 4, 32);
    p.drawPath(path);
    Fill(p, c);
    p.drawEllipse(QPointF(32, 32), 11, 11);
    Fill(p, QColor(30, 30, 30));
    p.drawEllipse(QPointF(32, 32), 4, 4);
}

// Takes the text as a third argument, so it does not match Glyph by itself; IconTable wraps it in
// a lambda. The font is sized in pixels, which here means grid units, so the text shrinks with the
// painter's scale and does not depend on the screen's resolution. The changed font stays on the
// painter afterwards.
void Letter(QPainter& p, QColor c, const QString& text) {
    Fill(p, c);
    p.drawRoundedRect(QRectF(6, 6, 52, 52), 10, 10);
    QFont font = p.font();
    font.setPixelSize(34);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(6, 6, 52, 52), Qt::AlignCenter, text);
}

void Palette(QPainter& p, QColor c) {
    Fill(p, c);
    QPainterPath path;
    path.addEllipse(QPointF(32, 32), 27, 24);
    QPainterPath hole;
    hole.addEllipse(QPointF(40, 44), 6, 6);
    // The hole is cut out of the shape, not painted over it, so the icon is transparent there and
    // shows whatever lies behind.
    p.drawPath(path.subtracted(hole));
    // The first element names std::tuple and fixes the type for the whole list; the other braces
    // are converted to it. Keep the type on whichever entry comes first.
    for (auto [x, y, col] : {std::tuple{20.0, 24.0, QColor(230, 60, 60)}, {32.0, 17.0, QColor(250, 200, 40)},
                             {44.0, 24.0, QColor(60, 170, 80)}, {20.0, 38.0, QColor(60, 110, 220)}}) {
        Fill(p, col);
        p.drawEllipse(QPointF(x, y), 5, 5);
    }
}

void Link(QPainter& p, QColor c) {
    Pen(p, c, 6);
    // The corner radius 10 is half the height of 20, so the ends are half circles. The two links
    // overlap between x 30 and 34.
    p.drawRoundedRect(QRectF(6, 22, 28, 20), 10, 10);
    p.drawRoundedRect(QRectF(30, 22, 28, 20), 10, 10);
}

void Star(QPainter& p, QColor c) {
    Fill(p, c);
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        // Starts at -90 degrees, which is straight up because y grows downwards, and goes on in
        // steps of 36 degrees, alternating radius 28 for a tip and 12 for a notch. Point 0 is (32,
        // 6) and point 1 about (39.1, 24.3). The centre is at y 34, since the lower tips reach
        // down only to about 56.7; Wand relies on this centre.
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = (i % 2 == 0) ? 28 : 12;
        const QPointF pt(32 + r * std::cos(a), 34 + r * std::sin(a));
        if (i == 0) path.moveTo(pt); else path.lineTo(pt);
    }
    path.closeSubpath();
    p.drawPath(path);
}

void Wand(QPainter& p, QColor c) {
    Pen(p, QColor(70, 70, 70), 7);
    p.drawLine(10, 56, 40, 26);
    p.save();
    // Read from the last call to the first: the star's centre (32, 34) is moved to the origin,
    // halved in size and put on the wand's end at (44, 20). Its upper tip at (32, 6) thus lands on
    // (44, 6). The outline is halved as well. save and restore keep the transform from whatever is
    // drawn afterwards.
    p.translate(44, 20);
    p.scale(0.5, 0.5);
    p.translate(-32, -34);
    Star(p, c);
    p.restore();
}

void Wrench(QPainter& p, QColor c) {
    Pen(p, c, 9);
    p.drawLine(14, 50, 38, 26);
    Pen(p, c, 7);
    p.drawArc(QRectF(32, 8, 24, 24), -30 * 16, 240 * 16);
}

void Copy(QPainter& p, QColor c) {
    Fill(p, QColor(235, 235, 235));
    p.drawRect(QRectF(8, 6, 32, 38));
    Fill(p, QColor(252, 252, 252));
    p.drawRect(QRectF(24, 20, 32, 38));
    Pen(p, c, 3);
    for (int y : {30, 38, 46}) p.drawLine(30, y, 50, y);
}

void Turn(QPainter& p, QColor c, bool bRedo) {
    p.save();
    // Redo is undo mirrored: a point is first flipped by the scale and then shifted, so x becomes
    // 64 - x and the arrow tip moves from 16 to 48. The drawing code below is shared by both
    // directions.
    if (bRedo) { p.translate(64, 0); p.scale(-1, 1); }
    Pen(p, c, 7);
    // The negative span runs clockwise, from the top of the ellipse at (34, 16) through 240
    // degrees to the lower left. The arrow head's base is centred on that starting point and its
    // tip points left.
    p.drawArc(QRectF(14, 16, 40, 36), 90 * 16, -240 * 16);
    Fill(p, c);
    QPainterPath head; head.moveTo(34, 4); head.lineTo(34, 28); head.lineTo(16, 16); head.closeSubpath();
    p.drawPath(head);
    p.restore();
}

void Funnel(QPainter& p, QColor c) {
    Fill(p, c);
    QPainterPath path;
    path.moveTo(6, 8); path.lineTo(58, 8); path.lineTo(38, 32); path.lineTo(38, 56); path.lineTo(26, 48); path.lineTo(26, 32);
    path.closeSubpath();
    p.drawPath(path);
}

void Columns(QPainter& p, QColor c) {
    Fill(p, QColor(250, 250, 250));
    p.drawRect(QRectF(6, 8, 52, 48));
    Fill(p, c);
    p.drawRect(QRectF(10, 12, 12, 40));
    p.drawRect(QRectF(26, 12, 12, 40));
    // Only the brush is changed, so the third column is paler than the other two but keeps the
    // same outline.
    p.setBrush(c.lighter(150));
    p.drawRect(QRectF(42, 12, 12, 40));
}

void Power(QPainter& p, QColor c) {
    Pen(p, c, 7);
    p.drawArc(QRectF(10, 12, 44, 44), 125 * 16, -250 * 16);
    p.drawLine(32, 6, 32, 30);
}

void Heart(QPainter& p, QColor c) {
    Fill(p, c);
    QPainterPath path;
    path.moveTo(32, 56);
    path.cubicTo(0, 34, 8, 6, 32, 20);
    path.cubicTo(56, 6, 64, 34, 32, 56);
    p.drawPath(path);
}

void Video(QPainter& p, QColor c) {
    Fill(p, c);
    p.drawRoundedRect(QRectF(6, 12, 52, 40), 8, 8);
    Fill(p, QColor(255, 255, 255));
    QPainterPath play; play.moveTo(26, 22); play.lineTo(42, 32); play.lineTo(26, 42); play.closeSubpath();
    p.drawPath(play);
}

// The cups are painted after the headband and cover its ends at (10, 30) and (54, 30). The last
// arc, a quarter from the left to the bottom, is the microphone's arm and starts beside the left
// cup.
void Headset(QPainter& p, QColor c) {
    Pen(p, QColor(80, 80, 80), 5);
    p.drawArc(QRectF(10, 8, 44, 44), 0, 180 * 16);
    Fill(p, c);
    p.drawRoundedRect(QRectF(6, 28, 12, 20), 4, 4);
    p.drawRoundedRect(QRectF(46, 28, 12, 20), 4, 4);
    Pen(p, QColor(80, 80, 80), 3);
    p.drawArc(QRectF(20, 34, 32, 22), 180 * 16, 90 * 16);
}

void Monitor(QPainter& p, QColor c) {
    Fill(p, QColor(60, 60, 60));
    p.drawRoundedRect(QRectF(4, 8, 56, 38), 4, 4);
    Fill(p, c);
    p.drawRect(QRectF(9, 13, 46, 28));
    Fill(p, QColor(90, 90, 90));
    p.drawRect(QRectF(26, 46, 12, 6));
    p.drawRect(QRectF(16, 52, 32, 5));
}

void Sun(QPainter& p, QColor c) {
    Pen(p, Dark(c), 4);
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        p.drawLine(QPointF(32 + 20 * std::cos(a), 32 + 20 * std::sin(a)), QPointF(32 + 28 * std::cos(a), 32 + 28 * std::sin(a)));
    }
    Fill(p, c);
    p.drawEllipse(QPointF(32, 32), 14, 14);
}

void Chat(QPainter& p, QColor c) {
    Fill(p, c);
    QPainterPath path;
    path.addRoundedRect(QRectF(6, 8, 52, 36), 10, 10);
    QPainterPath tail; tail.moveTo(16, 40); tail.lineTo(14, 56); tail.lineTo(30, 42); tail.closeSubpath();
    // Joined into one shape so that a single outline runs round bubble and tail. The tail begins
    // at y 40, inside the bubble that ends at 44; drawn separately, the border would cut across
    // it.
    p.drawPath(path.united(tail));
    Pen(p, QColor(255, 255, 255), 3);
    p.drawLine(16, 20, 48, 20);
    p.drawLine(16, 30, 40, 30);
}

void Layers(QPainter& p, QColor c) {
    // Counts down so that the lowest sheet is painted first and the upper ones overlap it. With i
    // = 2 the sheet starts at y 38 and is lightened by 160, with i = 1 at y 26 by 135, and the top
    // one at y 14 has the plain colour.
    for (int i = 2; i >= 0; --i) {
        Fill(p, i == 0 ? c : c.lighter(110 + 25 * i));
        QPainterPath path;
        const double y = 14 + i * 12;
        path.moveTo(32, y); path.lineTo(58, y + 12); path.lineTo(32, y + 24); path.lineTo(6, y + 12); path.closeSubpath();
        p.drawPath(path);
    }
}

void Bulb(QPainter& p, QColor c) {
    Fill(p, c);
    QPainterPath path;
    path.addEllipse(QPointF(32, 24), 18, 18);
    path.addRect(QRectF(24, 36, 16, 10));
    p.drawPath(path.simplified());
    Fill(p, QColor(120, 120, 120));
    p.drawRect(QRectF(24, 46, 16, 10));
}

void Bed(QPainter& p, QColor c) {
    Fill(p, c);
    p.drawRect(QRectF(6, 32, 52, 14));
    p.drawRect(QRectF(6, 16, 6, 40));
    p.drawRect(QRectF(52, 38, 6, 18));
    Fill(p, QColor(250, 250, 250));
    p.drawRoundedRect(QRectF(14, 24, 14, 9), 4, 4);
}

void Tabs(QPainter& p, QColor c) {
    Fill(p, c.lighter(150));
    p.drawRect(QRectF(30, 10, 18, 12));
    Fill(p, c);
    p.drawRect(QRectF(8, 10, 20, 12));
    Fill(p, QColor(250, 250, 250));
    p.drawRect(QRectF(8, 22, 48, 34));
}

void MenuLines(QPainter& p, QColor c) {
    Pen(p, c, 7);
    for (int y : {16, 32, 48}) p.drawLine(12, y, 52, y);
}

void Bell(QPainter& p, QColor c) {
    Fill(p, c);
    QPainterPath path;
    path.moveTo(14, 46); path.cubicTo(18, 40, 14, 10, 32, 10); path.cubicTo(50, 10, 46, 40, 50, 46); path.closeSubpath();
    p.drawPath(path);
    p.drawEllipse(QPointF(32, 52), 5, 5);
}

// Combines two glyphs into a new one: the base at full size and the badge at 0.55 of it in the
// lower right corner. A disc from 6 to 58 lands on 33.3 to 61.9, still within 64, though a badge
// drawn up to 62 or beyond would be cut off. Both get the same colour. The transform is undone
// afterwards, so results can be nested. The glyphs are captured by value because the lambda
// outlives this call.
Glyph Over(Glyph base, Glyph badge) {
    return [base, badge](QPainter& p, QColor c) {
        base(p, c);
        p.save();
        p.translate(30, 30);
        p.scale(0.55, 0.55);
        badge(p, c);
        p.restore();
    };
}

// Binds a glyph to its colour. The result still has the Glyph signature but ignores the colour
// passed in, which is why main can hand over an empty QColor.
Glyph Tinted(Glyph glyph, QColor colour) {
    return [glyph, colour](QPainter& p, QColor) { glyph(p, colour); };
}

// Builds the list of icons by file name. An entry pairs a glyph with its colour, and the loop at
// the end turns the pair into one tinted glyph. Names become part of the PNG file names, so
// renaming a key renames the files. Keys must be unique: a name listed twice keeps only one of its
// entries, without any error.
std::map<std::string, Glyph> IconTable() {
    const QColor blue(52, 120, 214), green(46, 160, 80), red(214, 64, 58), orange(236, 146, 34), purple(140, 82, 196),
        teal(30, 150, 160), grey(110, 120, 130), yellow(240, 190, 40);
    // Arrow, Padlock, Turn and Letter need an extra argument, so lambdas fix it to make them fit
    // Glyph. The text is captured by value, as the returned glyph is called long after L has
    // returned.
    auto L = [](QString t) { return [t](QPainter& p, QColor c) { Letter(p, c, t); }; };
    auto right = [](QPainter& p, QColor c) { Arrow(p, c, true); };
    auto left = [](QPainter& p, QColor c) { Arrow(p, c, false); };
    auto doc = Glyph(Document);
    std::map<std::string, std::pair<Glyph, QColor>> t{
        {"about", {Info, blue}},
        {"add", {Plus, green}},
        {"advisor", {Bulb, yellow}},
        {"analyze", {Magnifier, purple}},
        {"assignclassrooms", {Door, teal}},
        {"back", {left, blue}},
        {"backup", {Over(Disk, Tick), grey}},
        {"bell_recent", {Bell, orange}},
        {"change", {Over(doc, Wrench), orange}},
        {"check", {Over(Globe, Tick), green}},
        {"class", {People, orange}},
        {"close", {Cross, red}},
        {"color_skin", {Layers, orange}},
        {"columns", {Columns, blue}},
        {"compare", {[](QPainter& p, QColor c) { Copy(p, c); }, purple}},
        {"competitors", {People, teal}},
        {"constraints", {Over(Grid, [](QPainter& p, QColor c) { Padlock(p, c, false); }), purple}},
        {"contactus", {Envelope, teal}},
        {"copy", {Copy, blue}},
        {"daily_remark", {Chat, yellow}},
        {"dayinTimeTable", {Calendar, teal}},
        {"del", {Cross, red}},
        {"demofiles", {Over(Folder, Star), orange}},
        {"duties", {Over(Person, Eye), teal}},
        {"email", {Envelope, blue}},
        {"export", {Over(doc, right), green}},
        {"file_menu", {MenuLines, grey}},
        {"file_new", {Over(doc, Plus), green}},
        {"filter", {Funnel, blue}},
        {"gener", {Lightning, yellow}},
        {"gener_cloud", {Over(Cloud, Lightning), blue}},
        {"help", {Question, blue}},
        {"help_tr", {Over(Question, Globe), teal}},
        {"hospitalization", {Bed, red}},
        {"import", {Over(doc, left), blue}},
        {"improve", {Star, yellow}},
        {"lang", {Globe, blue}},
        {"lessons", {Grid, green}},
        {"like", {Heart, red}},
        {"line_skin", {Layers, grey}},
        {"live_support", {Headset, teal}},
        {"lock", {[](QPainter& p, QColor c) { Padlock(p, c, false); }, orange}},
        {"look", {Palette, orange}},
        {"morvix", {Cloud, blue}},
        {"morvix_vtq", {Cloud, teal}},
        {"newyear", {Over(Calendar, Plus), green}},
        {"next", {right, blue}},
        {"next_subs", {Over(Person, right), teal}},
        {"office_skin", {Layers, blue}},
        {"onlinehelp", {Over(Globe, Question), blue}},
        {"open", {Folder, orange}},
        {"open_server", {Over(Cloud, Folder), blue}},
        {"parameters", {Gear, grey}},
        {"patient_ok", {Over(Bed, Tick), green}},
        {"preview_back", {left, grey}},
        {"preview_color", {Palette, orange}},
        {"preview_design", {Over(doc, Palette), purple}},
        {"preview_extracolumns", {Columns, teal}},
        {"preview_forward", {right, grey}},
        {"preview_global", {Over(doc, Gear), grey}},
        {"preview_modify", {Over(doc, Wrench), orange}},
        {"preview_sizes", {L("Aa"), teal}},
        {"preview_style", {L("S"), purple}},
        {"previous", {left, blue}},
        {"print_area", {Over(Printer, Funnel), blue}},
        {"print_preview", {Over(Printer, Magnifier), blue}},
        {"printer", {Printer, blue}},
        {"reason_absence", {Over(Person, Question), orange}},
        {"redo", {[](QPainter& p, QColor c) { Turn(p, c, true); }, blue}},
        {"related", {Link, purple}},
        {"relation", {Link, purple}},
        {"remotedesktop", {Monitor, blue}},
        {"remove", {Over(Grid, Cross), red}},
        {"room", {Door, teal}},
        {"save", {Disk, blue}},
        {"saveas", {Over(Disk, Plus), blue}},
        {"schedule", {Grid, blue}},
        {"school", {Building, red}},
        {"seminar", {Over(People, Book), purple}},
        {"settings_adv", {Over(Gear, Plus), grey}},
        {"settings_basic", {Gear, blue}},
        {"show_tabs", {Tabs, blue}},
        {"standard_skin", {Layers, green}},
        {"statistics", {Chart, blue}},
        {"student", {Person, teal}},
        {"subject", {Book, green}},
        {"teacher", {Person, blue}},
        {"test", {Over(Grid, Tick), green}},
        {"text", {L("A"), grey}},
        {"tip", {Bulb, yellow}},
        {"today", {Sun, yellow}},
        {"toolbar_black", {Tabs, QColor(50, 50, 55)}},
        {"toolbar_blue", {Tabs, blue}},
        {"toolbar_silver", {Tabs, QColor(170, 175, 185)}},
        {"toolbar_white", {Tabs, QColor(235, 235, 235)}},
        {"tools", {Wrench, grey}},
        {"translate", {L("Ab"), teal}},
        {"turn_off", {Power, red}},
        {"tutorial", {Video, orange}},
        {"type_subst", {Over(Person, Gear), purple}},
        {"undo", {[](QPainter& p, QColor c) { Turn(p, c, false); }, blue}},
        {"unlock", {[](QPainter& p, QColor c) { Padlock(p, c, true); }, green}},
        {"vendor_default", {Building, grey}},
        {"verification", {Over(doc, Tick), green}},
        {"video_button", {Video, red}},
        {"view_define", {Over(Grid, Eye), blue}},
        {"vyber_optimal", {Tick, green}},
        {"vyber_normal", {Dot, blue}},
        {"vyber_bad", {Warning, orange}},
        {"vyber_emergency", {Cross, red}},
        {"weeks", {Calendar, purple}},
        {"wizard", {Wand, yellow}},
        {"world", {Globe, teal}},
        {"zezuda", {Over(Building, right), teal}},
        {"zoom", {Magnifier, blue}},
        {"zoom_ok", {Over(Magnifier, Tick), green}},
        // The states of a time-off cell.
        {"ok", {Tick, green}},
        {"question", {Question, orange}},
        {"no", {Cross, red}},
        {"must_be", {Over(Person, Tick), blue}},
        {"overtime", {Over(Person, Plus), orange}},
        {"discont", {Over(Grid, Cross), grey}},
        {"timeoff", {Over(Calendar, Cross), red}},
        // The importance of a rule and a rule switched off (the relationships list).
        {"importance_low", {Dot, grey}},
        {"importance_normal", {Dot, blue}},
        {"importance_high", {Warning, orange}},
        {"importance_strict", {[](QPainter& p, QColor c) { Padlock(p, c, false); }, red}},
        {"importance_optimize", {Star, yellow}},
        {"importance_alternate", {right, teal}},
        {"importance_disabled", {Power, grey}},
        {"inactive", {Power, grey}},
        // The state of a check's item (besides "ok" and "no") and the kinds of its places
        // (besides the records' own pictures).
        {"warning", {Warning, orange}},
        {"group", {People, purple}},
        {"supervision", {Over(Person, Eye), teal}},
    };
    std::map<std::string, Glyph> out;
    for (auto& [name, entry] : t) out[name] = Tinted(entry.first, entry.second);
    return out;
}

/// The splash picture shown while the program starts: 500 x 278, a timetable of coloured cards
/// under the program's name.
QImage SplashPicture() {
    // The pixels are uninitialised at first; filling the whole rectangle with the opaque gradient
    // below is what gives them defined values.
    QImage image(500, 278, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 278);
    sky.setColorAt(0, QColor(40, 86, 160));
    sky.setColorAt(1, QColor(18, 44, 96));
    p.fillRect(image.rect(), sky);
    const QColor cards[] = {QColor(120, 190, 80), QColor(240, 190, 40), QColor(90, 160, 230), QColor(236, 120, 90),
                            QColor(160, 120, 220), QColor(80, 200, 190)};
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 9; ++col) {
            // Leaves gaps in a fixed pattern, so the picture looks the same on every run. In row 0
            // the columns 0, 4 and 8 stay empty, in row 1 the columns 3 and 7.
            if ((row * 7 + col * 3) % 4 == 0) continue;
            p.setPen(Qt::NoPen);
            // The 6 is the number of entries in cards and must change with it. As col * 2 is even,
            // even rows use entries 0, 2 and 4 and odd rows 1, 3 and 5, so neighbouring rows never
            // share a colour.
            QColor c = cards[(row * 5 + col * 2) % 6];
            c.setAlpha(200);
            p.setBrush(c);
            // The last column ends at 250 + 8 * 26 + 22 = 480 and the last row at 110 + 4 * 30 +
            // 24 = 254, inside the 500 x 278 picture. The first row starts at y 110, exactly where
            // the subtitle's box ends.
            p.drawRoundedRect(QRectF(250 + col * 26, 110 + row * 30, 22, 24), 3, 3);
        }
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRectF(28, 36, 460, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tyv Loramesh"));
    QFont sub = p.font();
    sub.setPixelSize(16);
    sub.setBold(false);
    p.setFont(sub);
    p.setPen(QColor(210, 225, 245));
    p.drawText(QRectF(30, 86, 300, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("School timetables"));
    // Ends the painting before the image is handed back, so that no painter is still active on it
    // when the result is made.
    p.end();
    return image;
}

}  // namespace

// Takes the target folder as its argument and returns 2 without one, 1 as soon as a picture cannot
// be saved, and 0 at the end. The folder must exist, because QImage::save does not create it.
// Pictures written before a failure stay there.
int main(int argc, char** argv) {
    // Must exist before fonts are used: Letter and SplashPicture draw text, and Qt's font handling
    // needs a QGuiApplication.
    QGuiApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (const auto& [name, glyph] : IconTable()) {
        for (int nSize : {16, 32, 48, 64}) {
            QImage image(nSize, nSize, QImage::Format_ARGB32_Premultiplied);
            // A new QImage has undefined contents, so without this the area around the glyph would
            // show random pixels.
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            // Maps the 64-unit grid to the image, with 0.25 at 16 pixels and 0.75 at 48. The
            // divisor must stay a double, as 16 / 64 in integers is 0. Line widths shrink too: the
            // 2.5 outline is about 0.6 pixel wide at 16. A new painter for every image also means
            // that no font or pen carries over from one icon to the next.
            painter.scale(nSize / 64.0, nSize / 64.0);
            glyph(painter, QColor());
            painter.end();
            // The first arg call fills %1 and %2 together and the second fills %3, so "save" at 16
            // in folder "out" gives out/save_16.png.
            const QString path = QStringLiteral("%1/%2_%3.png").arg(folder, QString::fromStdString(name)).arg(nSize);
            if (!image.save(path, "PNG")) return 1;
        }
    }
    if (!SplashPicture().save(QStringLiteral("%1/splash.png").arg(folder), "PNG")) return 1;
    return 0;
}
