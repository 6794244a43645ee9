// The back buffer, the drawing tools, the colour tools, gradients, and the
// layout of caption and image (ButtonLayout) taken for the button's state.

#include "controls/button/qxbutton.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace pk {

using button::Surface;

std::uint32_t QxButton::ConvertSysColor(std::uint32_t colour) {
    if (!(colour & 0x80000000u)) return colour;
    const quint32 index = colour & 0xFFu;
    // An index the system does not know reads as black.
    if (index > 0x18) return 0;
    return button::fromQRgb(colorFromRaw(0x80000000u | index).rgb());
}

std::uint32_t QxButton::ShiftColor(std::uint32_t colour, int amount, bool proportionalBlue) {
    return button::shiftColor(colour, amount, proportionalBlue);
}

QString QxButton::displayCaption() const {
    QString t = caption_;
    t.replace(QLatin1String("||"), QLatin1String("\n"));
    return t;
}

// --- Back buffer ---------------------------------------------------------------

void QxButton::ManageBackBuffer(bool create) {
    if (!create) {
        update();
        return;
    }
    if (!bufferDc_) {
        bufferDc_ = true;
        brushColor_ = 0;
        penColor_ = 0;
        penStyle_ = button::PenSolid;
    }
    UpdateResources(QStringLiteral("Font"));
    if (!bufferBitmap_) {
        buffer_.create(width(), height(), devicePixelRatioF());
        bufferBitmap_ = true;
    }
}

void QxButton::HandleResize() {
    if (bufferDc_) {
        buffer_.release();
        bufferBitmap_ = false;
    }
    ManageBackBuffer(true);
    handledSize_ = size();
    if (drawingDelayed_) return;
    CreateButtonRegion();
    CalculateLayout(false);
    RedrawButton();
}

void QxButton::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A resize event that brings no new size (the one a shown widget gets for
    // the size it already had) finds everything built.
    if (size() == handledSize_ && bufferBitmap_ && buffer_.dpr() == devicePixelRatioF()) return;
    HandleResize();
}

void QxButton::paintEvent(QPaintEvent*) {
    if (drawingDelayed_ || !bufferBitmap_ || handledSize_ != size() || buffer_.dpr() != devicePixelRatioF()) {
        drawingDelayed_ = false;
        if (!bufferBitmap_ || handledSize_ != size() || buffer_.dpr() != devicePixelRatioF())
            HandleResize();
        else
            RedrawButton();
    }
    QPainter p(this);
    if (!buffer_.isNull()) p.drawImage(QPoint(0, 0), buffer_.image());
    if (!overlay_.isEmpty()) {
        const QColor c(button::toQRgb(overlayColor_));
        for (const QRect& r : overlay_) p.fillRect(r, c);
    }
}

// --- Drawing tools -------------------------------------------------------------

void QxButton::SelectDrawingTools(bool select, int kind, qint64 colour, bool alsoPen, int width, int style) {
    Q_UNUSED(width);
    if (!select) {
        brushColor_ = 0;
        penColor_ = 0;
        penStyle_ = button::PenSolid;
        return;
    }
    switch (kind) {
    case 0:
        brushColor_ = quint32(colour) & 0xFFFFFFu;
        if (alsoPen) SelectDrawingTools(true, 1, colour, false, width, style);
        break;
    case 1:
        penColor_ = quint32(colour) & 0xFFFFFFu;
        penStyle_ = style;
        break;
    case 2:
        textColor_ = ConvertSysColor(quint32(colour)) & 0xFFFFFFu;
        break;
    default:
        break;
    }
}

void QxButton::DrawRect(int left, int top, int right, int bottom, qint64 fill, qint64 outline, int width, int style) {
    if (outline != -1) SelectDrawingTools(true, 1, outline, false, width, style);
    SelectDrawingTools(true, 0, fill, outline == -1, 1, button::PenSolid);
    buffer_.fill(left, top, right, bottom, brushColor_);
    if (outline != -1 && right - left > 0 && bottom - top > 0) {
        buffer_.line({left, top}, {right - 1, top}, penColor_, penStyle_);
        buffer_.line({right - 1, top}, {right - 1, bottom - 1}, penColor_, penStyle_);
        buffer_.line({right - 1, bottom - 1}, {left, bottom - 1}, penColor_, penStyle_);
        buffer_.line({left, bottom - 1}, {left, top}, penColor_, penStyle_);
    }
}

void QxButton::UpdateResources(const QString& what) {
    if (what.compare(QLatin1String("Font"), Qt::CaseInsensitive) == 0) {
        // Points at 15 twips a pixel, as all geometry of the program.
        QFont f = font();
        const double pt = f.pointSizeF();
        const int px = pt > 0 ? int(std::nearbyint(20.0 * pt / kTwipsPerPixel)) : f.pixelSize();
        f.setPixelSize(std::max(px, 1));
        captionFont_ = f;
    } else if (what.compare(QLatin1String("Picture"), Qt::CaseInsensitive) == 0) {
        if (picture_.isNull()) {
            imageCache_ = QImage();
            cacheWidth_ = cacheHeight_ = 0;
            imageWidth_ = imageHeight_ = 0;
            imageKind_ = ImageKind::Bitmap;  // no picture, no icon
            return;
        }
        // A picture with its own transparency is drawn as it is, like an icon;
        // an opaque one is a bitmap with a transparent colour.
        imageKind_ = picture_.hasAlphaChannel() ? ImageKind::Icon : ImageKind::Bitmap;
        const QSize s = picture_.deviceIndependentSize().toSize();
        imageWidth_ = s.width();
        imageHeight_ = s.height();
    } else if (what.compare(QLatin1String("BackColor"), Qt::CaseInsensitive) == 0) {
        faces_ = button::styleOf(style_).faces(ConvertSysColor(backColor_), ConvertSysColor(hoverBackColor_));
    }
}

// --- Gradients -----------------------------------------------------------------

void QxButton::BuildGradientRamp(std::vector<std::uint32_t>& ramp, std::uint32_t start, std::uint32_t end) {
    if (ramp.empty()) return;
    ramp[0] = start;
    const size_t u = ramp.size() - 1;
    if (u == 0) return;  // one band: the start colour
    float r = float(start & 0xFF), g = float((start >> 8) & 0xFF), b = float((start >> 16) & 0xFF);
    const float dr = (float(end & 0xFF) - r) / float(u);
    const float dg = (float((end >> 8) & 0xFF) - g) / float(u);
    const float db = (float((end >> 16) & 0xFF) - b) / float(u);
    for (size_t k = 1; k <= u; ++k) {
        r = std::clamp(r + dr, 0.0f, 255.0f);
        g = std::clamp(g + dg, 0.0f, 255.0f);
        b = std::clamp(b + db, 0.0f, 255.0f);
        ramp[k] = quint32(std::floor(r)) + 256u * quint32(std::floor(g)) + 65536u * quint32(std::floor(b));
    }
}

void QxButton::DrawGradient(std::uint32_t start, std::uint32_t end, Gradient mode) {
    if (mode < LeftToRight || mode > BottomToTop) return;
    const bool horizontal = mode <= RightToLeft;
    const int SW = width(), SH = height();
    const int E = horizontal ? SW : SH;
    if (E <= 0) return;
    int D = E * 4;
    if (const QScreen* s = screen()) D = horizontal ? s->geometry().width() : s->geometry().height();
    // Buttons larger than a quarter of the screen get bands of two pixels.
    const int band = D / E >= 4 ? 1 : 2;
    const int n = band == 1 ? E : E / 2;
    if (n <= 0) return;
    std::vector<std::uint32_t> ramp(static_cast<size_t>(n));
    BuildGradientRamp(ramp, start, end);
    for (int k = 0; k < n; ++k) {
        // Left to right and top to bottom run from the start colour.
        const std::uint32_t c = (mode == LeftToRight || mode == TopToBottom) ? ramp[size_t(k)] : ramp[size_t(n - 1 - k)];
        if (horizontal)
            DrawRect(k * band, 0, k * band + band, SH, c);
        else
            DrawRect(0, k * band, SW, k * band + band, c);
    }
}

// --- Layout --------------------------------------------------------------------

button::ButtonLayout::Input QxButton::layoutInput() const {
    button::ButtonLayout::Input in;
    in.size = size();
    in.shape = shape_;
    in.slantLeft = region_.slantLeft();
    in.slantRight = region_.slantRight();
    in.hasCaption = !caption_.isEmpty();
    in.captionAlign = captionAlign_;
    in.captionEffect = captionStyle_ != 0;
    in.pictureAlign = pictureAlign_;
    in.imageSize = imageSize_;
    in.picture = QSize(imageWidth_, imageHeight_);
    return in;
}

void QxButton::CalculateLayout(bool& rebuildImage) {
    layout_ = button::ButtonLayout::calculate(layoutInput(), [this](int boxWidth, int boxHeight) {
        return QFontMetrics(captionFont_)
            .boundingRect(QRect(0, 0, boxWidth, boxHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic, displayCaption())
            .size();
    });
    if (layout_.rebuildImage) rebuildImage = true;

    // A cache built for another image size (drawn before the button had its
    // geometry, or resized since) is built again here, not stretched at every
    // paint. Custom shapes keep the cache that their region was cut from.
    const Box& image = layout_.image;
    const bool stale = !imageCache_.isNull() && shape_ < Custom && (cacheWidth_ != image.width() || cacheHeight_ != image.height());
    if (rebuildImage || stale) PrepareImage(image.width(), image.height(), false);
}

} // namespace pk
