// Draws the program's pictures: the splash picture, the seven navigation
// images, the contact picture, the program icon, the link pointer and the two
// bitmaps of the caption skin.
// Run once and commit its output (the build does not run it):
//   cmake --build build --target pelorapk-drawassets
//   QT_QPA_PLATFORM=offscreen build/tools/pelorapk-drawassets assets

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cstdio>

namespace {

QFont cjk(int pixelSize, bool bold = false) {
    QFont f;
    f.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("sans-serif")});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QImage canvas(int w, int h) {
    QImage im(w, h, QImage::Format_ARGB32_Premultiplied);
    im.fill(Qt::transparent);
    return im;
}

// A smoothed rounded rectangle, drawn only inside `clip`.
void roundedInside(QPainter& g, const QRectF& r, double radius, const QRect& clip, const QBrush& brush) {
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    g.setClipRect(clip);
    g.fillPath(path, brush);
    g.setClipping(false);
    g.setRenderHint(QPainter::Antialiasing, false);
}

void ball(QPainter& g, QPointF c, double r, QColor colour, const QString& label) {
    QRadialGradient rg(c - QPointF(r * 0.35, r * 0.35), r * 1.3);
    rg.setColorAt(0, colour.lighter(170));
    rg.setColorAt(0.5, colour);
    rg.setColorAt(1, colour.darker(160));
    g.setPen(Qt::NoPen);
    g.setBrush(rg);
    g.drawEllipse(c, r, r);
    if (!label.isEmpty()) {
        g.setPen(Qt::white);
        g.setFont(cjk(int(r * 1.05), true));
        g.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, label);
    }
}

bool save(const QImage& im, const QString& dir, const char* name) {
    const QString path = QDir(dir).filePath(QString::fromLatin1(name));
    if (!im.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

QImage splash() {
    QImage im(480, 300, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&im);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, 300);
    bg.setColorAt(0, QColor(18, 40, 86));
    bg.setColorAt(1, QColor(4, 10, 28));
    g.fillRect(im.rect(), bg);
    // A scatter of faint numbers behind.
    g.setFont(cjk(14));
    for (int i = 0; i < 22; ++i) {
        g.setPen(QColor(255, 255, 255, 28));
        g.drawText(QPointF(20 + (i * 97) % 440, 30 + (i * 53) % 250), QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    }
    const QColor colours[] = {QColor(210, 40, 40), QColor(230, 140, 20), QColor(40, 150, 60), QColor(40, 90, 200), QColor(150, 50, 170)};
    const char* nums[] = {"03", "08", "12", "17", "21"};
    for (int i = 0; i < 5; ++i) ball(g, QPointF(96 + i * 72, 110), 28, colours[i], QString::fromLatin1(nums[i]));
    g.setPen(QColor(255, 230, 150));
    g.setFont(cjk(34, true));
    g.drawText(QRect(0, 160, 480, 50), Qt::AlignCenter, QStringLiteral("Pelora 22选5"));
    g.setPen(QColor(200, 215, 240));
    g.setFont(cjk(17));
    g.drawText(QRect(0, 208, 480, 30), Qt::AlignCenter, QStringLiteral("选号助手"));
    g.setPen(QColor(140, 160, 200));
    g.setFont(cjk(13));
    g.drawText(QRect(0, 262, 480, 24), Qt::AlignCenter, QStringLiteral("正在加载，请稍候……"));
    return im;
}

// The navigation images, drawn at 64 pixels and shown at 32.
QImage nav(int index) {
    QImage im = canvas(64, 64);
    QPainter g(&im);
    g.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(40, 60, 110), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (index) {
    case 0: {  // news: a folded paper with lines
        g.setPen(pen);
        g.setBrush(QColor(250, 250, 240));
        g.drawRoundedRect(QRectF(8, 8, 48, 48), 4, 4);
        g.setBrush(QColor(220, 60, 50));
        g.setPen(Qt::NoPen);
        g.drawRect(QRectF(14, 14, 36, 10));
        g.setPen(QPen(QColor(90, 100, 120), 3, Qt::SolidLine, Qt::RoundCap));
        for (int y = 32; y <= 48; y += 8) g.drawLine(QPointF(15, y), QPointF(49, y));
        break;
    }
    case 1: {  // history: a table of draws
        g.setPen(pen);
        g.setBrush(QColor(235, 242, 255));
        g.drawRect(QRectF(8, 10, 48, 44));
        g.setPen(QPen(QColor(40, 60, 110), 2.5));
        for (int y = 21; y < 54; y += 11) g.drawLine(QPointF(8, y), QPointF(56, y));
        g.drawLine(QPointF(24, 10), QPointF(24, 54));
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(210, 50, 50));
        g.drawEllipse(QPointF(32, 27), 3.5, 3.5);
        g.drawEllipse(QPointF(42, 38), 3.5, 3.5);
        g.drawEllipse(QPointF(50, 49), 3.5, 3.5);
        break;
    }
    case 2: {  // chart: bars and a trend line
        g.setPen(pen);
        g.drawLine(QPointF(8, 8), QPointF(8, 56));
        g.drawLine(QPointF(8, 56), QPointF(58, 56));
        g.setPen(Qt::NoPen);
        const QColor bars[] = {QColor(60, 130, 220), QColor(240, 150, 30), QColor(60, 170, 80), QColor(200, 60, 60)};
        const int heights[] = {18, 32, 24, 40};
        for (int i = 0; i < 4; ++i) {
            g.setBrush(bars[i]);
            g.drawRect(QRectF(14 + i * 11, 54 - heights[i], 8, heights[i]));
        }
        g.setPen(QPen(QColor(40, 40, 40), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.setBrush(Qt::NoBrush);
        g.drawPolyline(QPolygonF({QPointF(16, 30), QPointF(28, 18), QPointF(40, 26), QPointF(54, 10)}));
        break;
    }
    case 3: {  // conditions: a funnel
        QPainterPath p;
        p.moveTo(6, 10);
        p.lineTo(58, 10);
        p.lineTo(38, 34);
        p.lineTo(38, 54);
        p.lineTo(26, 58);
        p.lineTo(26, 34);
        p.closeSubpath();
        QLinearGradient lg(0, 10, 0, 58);
        lg.setColorAt(0, QColor(120, 190, 255));
        lg.setColorAt(1, QColor(30, 100, 200));
        g.setPen(pen);
        g.setBrush(lg);
        g.drawPath(p);
        break;
    }
    case 4: {  // bets: a ticket with numbers
        g.setPen(pen);
        g.setBrush(QColor(255, 245, 215));
        g.drawRoundedRect(QRectF(6, 14, 52, 36), 5, 5);
        ball(g, QPointF(19, 32), 7, QColor(210, 40, 40), QString());
        ball(g, QPointF(32, 32), 7, QColor(40, 150, 60), QString());
        ball(g, QPointF(45, 32), 7, QColor(40, 90, 200), QString());
        break;
    }
    case 5: {  // tools: a calculator
        g.setPen(pen);
        g.setBrush(QColor(230, 230, 235));
        g.drawRoundedRect(QRectF(12, 6, 40, 52), 5, 5);
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(160, 200, 150));
        g.drawRect(QRectF(18, 12, 28, 11));
        g.setBrush(QColor(40, 60, 110));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) g.drawRoundedRect(QRectF(18 + c * 10, 28 + r * 9, 7, 6), 1.5, 1.5);
        break;
    }
    case 6: {  // about: an information mark
        QRadialGradient rg(QPointF(26, 24), 36);
        rg.setColorAt(0, QColor(110, 170, 255));
        rg.setColorAt(1, QColor(20, 70, 170));
        g.setPen(Qt::NoPen);
        g.setBrush(rg);
        g.drawEllipse(QPointF(32, 32), 27, 27);
        g.setBrush(Qt::white);
        g.drawEllipse(QPointF(32, 18), 5, 5);
        g.drawRoundedRect(QRectF(27, 27, 10, 24), 3, 3);
        break;
    }
    default: break;
    }
    return im;
}

// The contact picture of the About page: 1065 × 360 twips (71 × 24 pixels), drawn twice as large.
QImage contact() {
    QImage im = canvas(142, 48);
    QPainter g(&im);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient lg(0, 0, 0, 48);
    lg.setColorAt(0, QColor(90, 180, 255));
    lg.setColorAt(1, QColor(20, 110, 210));
    g.setPen(QPen(QColor(15, 70, 150), 2));
    g.setBrush(lg);
    g.drawRoundedRect(QRectF(1, 1, 140, 46), 10, 10);
    // A speech bubble.
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    g.drawEllipse(QRectF(10, 9, 32, 24));
    QPainterPath tail;
    tail.moveTo(16, 28);
    tail.lineTo(12, 40);
    tail.lineTo(26, 31);
    g.drawPath(tail);
    g.setBrush(QColor(20, 110, 210));
    for (int i = 0; i < 3; ++i) g.drawEllipse(QPointF(18 + i * 8, 21), 2.5, 2.5);
    g.setPen(Qt::white);
    g.setFont(cjk(20, true));
    g.drawText(QRect(46, 0, 92, 48), Qt::AlignCenter, QStringLiteral("在线留言"));
    return im;
}

QImage appIcon() {
    QImage im = canvas(64, 64);
    QPainter g(&im);
    g.setRenderHint(QPainter::Antialiasing);
    ball(g, QPointF(32, 32), 29, QColor(200, 40, 40), QString());
    g.setPen(Qt::white);
    g.setFont(cjk(22, true));
    g.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter, QStringLiteral("22"));
    return im;
}

// The pointer over the About page's links: an arrow with a small ring, hot spot at 6, 1.
QImage pointer() {
    QImage im = canvas(24, 24);
    QPainter g(&im);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath p;
    p.moveTo(6, 1);
    p.lineTo(6, 18);
    p.lineTo(10, 14.5);
    p.lineTo(13, 21);
    p.lineTo(15.5, 20);
    p.lineTo(12.5, 13.5);
    p.lineTo(17.5, 13.5);
    p.closeSubpath();
    g.setPen(QPen(Qt::black, 1.2));
    g.setBrush(Qt::white);
    g.drawPath(p);
    g.setPen(QPen(QColor(200, 30, 30), 1.6));
    g.setBrush(Qt::NoBrush);
    g.drawEllipse(QPointF(18.5, 18.5), 3.5, 3.5);
    return im;
}

// The caption skin. The border bitmap is one row of 10-pixel tiles: left
// border at 0, bottom-left corner at 20, bottom border at 30, right border at
// 40, bottom-right corner at 60. Each tile is a band from the outer edge
// inwards: outline, highlight, face, shade and a light line next to the client.
const QColor kFrameBands[10] = {QColor(30, 42, 72),   QColor(130, 150, 195), QColor(70, 92, 140), QColor(70, 92, 140),
                                QColor(70, 92, 140),  QColor(70, 92, 140),   QColor(70, 92, 140), QColor(45, 62, 100),
                                QColor(40, 55, 90),   QColor(225, 222, 228)};

QImage border() {
    QImage im(70, 10, QImage::Format_RGB32);
    im.fill(kFrameBands[4]);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            im.setPixelColor(x, y, kFrameBands[x]);                              // left: outside at x = 0
            im.setPixelColor(20 + x, y, kFrameBands[std::min(x, 9 - y)]);        // bottom-left corner
            im.setPixelColor(30 + x, y, kFrameBands[9 - y]);                     // bottom: outside at y = 9
            im.setPixelColor(40 + x, y, kFrameBands[9 - x]);                     // right: outside at x = 9
            im.setPixelColor(60 + x, y, kFrameBands[std::min(9 - x, 9 - y)]);    // bottom-right corner
        }
    return im;
}

// The tray behind the caption buttons, the same in both captions so that the
// glyphs sit on it either way.
const QColor kTray(84, 96, 124);

// One caption, 240 × 48: the left end (0..89) with the program's ball in the
// window-menu zone, a middle that tiles (90..142), and the right end
// (140..239) with the button tray. Rows 2..28 carry the title; rows 29..46 are
// the band where a menu bar is drawn.
QImage caption(bool active) {
    QImage im(240, 48, QImage::Format_RGB32);
    QPainter g(&im);
    QLinearGradient dark(0, 2, 0, 29);
    if (active) {
        dark.setColorAt(0, QColor(92, 132, 204));
        dark.setColorAt(0.45, QColor(52, 90, 162));
        dark.setColorAt(1, QColor(28, 56, 118));
    } else {
        dark.setColorAt(0, QColor(150, 156, 172));
        dark.setColorAt(0.45, QColor(118, 124, 142));
        dark.setColorAt(1, QColor(92, 98, 116));
    }
    QLinearGradient light(0, 29, 0, 47);
    light.setColorAt(0, QColor(228, 225, 232));
    light.setColorAt(1, QColor(207, 203, 207));
    g.fillRect(QRect(0, 0, 240, 48), dark);
    g.fillRect(QRect(0, 29, 240, 18), light);
    // The left end stays dark down to the client, rounding into the menu band.
    g.fillRect(QRect(0, 29, 90, 19), dark.stops().last().second);
    roundedInside(g, QRectF(70, 29, 60, 40), 10, QRect(0, 29, 90, 18), light);
    g.fillRect(QRect(0, 47, 240, 1), QColor(160, 158, 172));
    // The ball of the window-menu zone (12..41, 11..42).
    g.setRenderHint(QPainter::Antialiasing);
    ball(g, QPointF(27, 27), 14, active ? QColor(210, 40, 40) : QColor(150, 95, 95), QStringLiteral("22"));
    g.setRenderHint(QPainter::Antialiasing, false);
    // The tray behind the buttons (they cover columns 180..238, rows 5..24).
    roundedInside(g, QRectF(176, 3, 80, 24), 6, QRect(176, 3, 63, 24), kTray);
    // The frame around it: top edge, left and right borders in the border's bands.
    for (int x = 0; x < 240; ++x) {
        im.setPixelColor(x, 0, kFrameBands[0]);
        im.setPixelColor(x, 1, kFrameBands[1]);
    }
    for (int y = 2; y < 48; ++y) {
        for (int x = 0; x < 10; ++x) {
            const int band = std::min(x, y);
            im.setPixelColor(x, y, kFrameBands[band]);
            const bool underTray = y >= 3 && y <= 26 && x < 9;
            if (!underTray) im.setPixelColor(239 - x, y, kFrameBands[band]);
        }
        im.setPixelColor(239, y, kFrameBands[0]);
    }
    return im;
}

// A caption-button glyph, 19 × 20 on the tray: 0 close, 1 restore, 2 maximise, 3 minimise.
QImage glyph(int kind, bool pressed) {
    QImage im(19, 20, QImage::Format_RGB32);
    im.fill(kTray);
    QPainter g(&im);
    g.setRenderHint(QPainter::Antialiasing);
    const QRectF face(1.5, 1.5, 15, 16);
    QLinearGradient lg(0, 1, 0, 18);
    const QColor top = kind == 0 ? QColor(226, 92, 78) : QColor(132, 154, 204);
    const QColor bottom = kind == 0 ? QColor(160, 34, 28) : QColor(64, 84, 132);
    lg.setColorAt(0, pressed ? bottom : top);
    lg.setColorAt(1, pressed ? top.darker(115) : bottom);
    g.setPen(QPen(QColor(28, 36, 60), 1));
    g.setBrush(lg);
    g.drawRoundedRect(face, 3, 3);
    const QPointF o = pressed ? QPointF(1, 1) : QPointF(0, 0);
    g.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    g.setBrush(Qt::NoBrush);
    switch (kind) {
    case 0:
        g.drawLine(QPointF(5.5, 6) + o, QPointF(12.5, 13) + o);
        g.drawLine(QPointF(12.5, 6) + o, QPointF(5.5, 13) + o);
        break;
    case 1:
        g.drawRect(QRectF(7, 5, 6, 5).translated(o));
        g.drawRect(QRectF(5, 8, 6, 5).translated(o));
        break;
    case 2: g.drawRect(QRectF(5, 5.5, 8, 7.5).translated(o)); break;
    default: g.drawLine(QPointF(5.5, 13) + o, QPointF(12.5, 13) + o); break;
    }
    return im;
}

// The caption bitmap, 640 × 48: the active caption in columns 0..239, the
// glyphs from column 240 (close read from 241, then restore, maximise and
// minimise every 19 columns; pressed ones 20 rows lower) and the inactive
// caption from column 400.
QImage captionBitmap() {
    QImage im(640, 48, QImage::Format_RGB32);
    im.fill(kTray);
    QPainter g(&im);
    g.drawImage(0, 0, caption(true));
    g.drawImage(400, 0, caption(false));
    const int at[4] = {241, 259, 278, 297};
    for (int k = 0; k < 4; ++k) {
        g.drawImage(at[k], 0, glyph(k, false));
        g.drawImage(at[k], 20, glyph(k, true));
    }
    return im;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("assets");
    QDir().mkpath(dir);
    bool ok = save(splash(), dir, "splash.png");
    for (int i = 0; i < 7; ++i) ok = save(nav(i), dir, qPrintable(QStringLiteral("nav%1.png").arg(i))) && ok;
    ok = save(contact(), dir, "contact.png") && ok;
    ok = save(appIcon(), dir, "app.png") && ok;
    ok = save(pointer(), dir, "pointer.png") && ok;
    ok = save(captionBitmap(), dir, "caption.png") && ok;
    ok = save(border(), dir, "border.png") && ok;
    return ok ? 0 : 1;
}
