// Draws the program's pictures: the splash picture, the seven navigation
// images, the contact picture, the program icon and the link pointer.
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
    return ok ? 0 : 1;
}
