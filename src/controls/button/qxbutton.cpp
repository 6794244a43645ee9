// Properties, their write rules, the stored form and the life of a button.

#include "controls/button/qxbutton.h"

#include "controls/button/formdescription.h"
#include "controls/button/optiongroups.h"
#include "platform/prompt.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPalette>

namespace pk {

namespace {
// A stored number outside the range falls back to def instead of being clamped: inRange(9, 0, 7,
// 0) gives 0, not 7.
int inRange(qint64 v, int lo, int hi, int def) { return v >= lo && v <= hi ? int(v) : def; }

// A colour the form may hold: 24-bit RGB, or a system colour.
quint32 validColor(quint32 c, quint32 def) {
    // Example: 0x00C0C0C0 passes as RGB, and 0x8000000F passes because its middle bytes are zero.
    // Both 0x80001200 and 0x01000000 give def.
    const quint32 high = c >> 24;
    if (high == 0) return c;
    if (high == 0x80 && (c & 0x00FFFF00u) == 0) return c;
    return def;
}

quint32 rgbOf(const QColor& c) { return button::fromQRgb(c.rgb()); }

const QString kTwoLine = QStringLiteral("%1\n%2");

// The stored HoverColorLocks value of a lock.
constexpr int lockCode(QxButton::ColorLock lock) { return int(lock); }
} // namespace

// The hover fore colour follows ForeColor while it is not locked itself, that is, with no lock or
// only the back-colour lock.
bool QxButton::hoverForeFollows() const {
    return hoverLocks_ == lockCode(ColorLock::NoLock) || hoverLocks_ == lockCode(ColorLock::HoverBackColor);
}

// The hover back colour follows with no lock or only the fore-colour lock.
bool QxButton::hoverBackFollows() const {
    return hoverLocks_ == lockCode(ColorLock::NoLock) || hoverLocks_ == lockCode(ColorLock::HoverForeColor);
}

// A plain button goes through the same ReadProperties path as a stored one, fed the standard bag.
QxButton::QxButton(QWidget* parent) : QxButton(standardBag(), parent) {}

QxButton::QxButton(const PropertyBag& bag, QWidget* parent) : QWidget(parent) {
    // init runs first, so the timer, focus policy and attributes exist before any stored value is
    // applied.
    init();
    ReadProperties(bag);
}

QxButton::QxButton(NewInstanceTag, QWidget* parent) : QWidget(parent) {
    init();
    // The new-instance steps of a form designer.
    caption_ = qApp ? qApp->property("copyright").toString() : QString();
    captionAlign_ = AlignCenter;
    showFocusRect_ = true;
    hoverForeColor_ = kButtonText;
    hoverBackColor_ = kButtonFace;
    // The font is the parent's: a widget follows its parent's font until one is set.
    containerBackColor_ = parent ? rgbOf(parent->palette().color(parent->backgroundRole())) : ConvertSysColor(kButtonFace);
    backColor_ = kButtonFace;
    // Runs after backColor_ and hoverBackColor_ are assigned, so it sees both new values.
    UpdateResources(QStringLiteral("BackColor"));
    // loading_ is never set on this path, so each mark emits PropertyChanged for these six keys.
    for (const char* k : {"Caption", "CapAlign", "Focus", "cFHover", "cBHover", "Font"}) mark(k);
    HandleResize();
}

QxButton* QxButton::newInstance(QWidget* parent) { return new QxButton(NewInstanceTag{}, parent); }

void QxButton::init() {
    installAccessibility();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    hoverTimer_.setParent(this);
    // While it runs, the timer calls HoverTimerCheck every 50 ms.
    hoverTimer_.setInterval(50);
    connect(&hoverTimer_, &QTimer::timeout, this, &QxButton::HoverTimerCheck);
    // ReadProperties copies this again after applying the stored Enabled value.
    ownEnabled_ = Enabled();
}

QxButton::~QxButton() {
    hoverTimer_.stop();
    // A destroyed button leaves its option group.
    if (joined_) optiongroups::leave(joined_, this);
}

PropertyBag QxButton::standardBag() {
    // Mode and Value equal ReadProperties' defaults. cBack pins the back colour to the system face
    // whatever the container's colour is.
    PropertyBag b;
    b.writeInt(QStringLiteral("BackStyle"), 2);
    b.writeColor(QStringLiteral("cGradient"), 0);
    b.writeInt(QStringLiteral("Mode"), CommandButtonMode);
    b.writeBool(QStringLiteral("Value"), false);
    b.writeColor(QStringLiteral("cBack"), kButtonFace);
    return b;
}

QxButton* QxButton::fromForm(const QString& form, const QString& name, QWidget* parent) {
    const FormDescription& f = FormDescription::named(form);
    // A name the description lacks gets the standard button, and so does every name of a window
    // with no description. The object name is set in both cases.
    auto* b = f.contains(name) ? new QxButton(f.bag(name), parent) : new QxButton(parent);
    b->setObjectName(name);
    return b;
}

void QxButton::box(const QString& text, const QString& title) const {
    // Messages show only while a prompt is attached through setDesignMode; without one every box
    // call does nothing.
    if (design_) design_->message(text, BoxIcon::Information, BoxButtons::Ok, title);
}

void QxButton::mark(const char* key) {
    // loading_ silences notices for the whole of ReadProperties.
    if (!loading_) emit PropertyChanged(QString::fromLatin1(key));
}

void QxButton::setDesignMode(Prompt* boxes) { design_ = boxes; }

// --- Loading and saving ------------------------------------------------------

void QxButton::ReadProperties(const PropertyBag& bag) {
    loading_ = true;
    QWidget* parent = container();
    // The ambient colour is the container's background, or the application's window colour when
    // there is no container.
    const QColor ambient = parent ? parent->palette().color(parent->backgroundRole()) : QGuiApplication::palette().color(QPalette::Window);
    containerBackColor_ = rgbOf(ambient);
    // Sets drawingDelayed_ without redrawing. The flag is cleared directly near the end, before
    // HandleResize.
    DelayDrawing(true);
    // Without a stored back colour the button takes its form's: the system
    // face where the form keeps the standard window colour.
    const quint32 parentBack = ambient == QGuiApplication::palette().color(QPalette::Window) ? kButtonFace : rgbOf(ambient);

    caption_ = bag.readString(QStringLiteral("Caption"), QString());
    // Every enumerated value goes through inRange, so an out-of-range stored number becomes the
    // default, never an invalid enum value.
    captionAlign_ = CaptionAlignment(inRange(bag.readInt(QStringLiteral("CapAlign"), AlignCenter), AlignLeft, AlignCenter, AlignCenter));
    style_ = inRange(bag.readInt(QStringLiteral("BackStyle"), 0), 0, 7, 0);
    shape_ = Shape(inRange(bag.readInt(QStringLiteral("Shape"), Rectangular), Rectangular, CustomShadedEdge, Rectangular));
    gradientMode_ = Gradient(inRange(bag.readInt(QStringLiteral("Gradient"), NoGradient), NoGradient, BottomToTop, NoGradient));
    // readColor throws on a wrong JSON type, and validColor swaps a value it does not accept for
    // the default.
    gradientColor_ = validColor(bag.readColor(QStringLiteral("cGradient"), kButtonFace), kButtonFace);
    foreColor_ = validColor(bag.readColor(QStringLiteral("cFore"), kButtonText), kButtonText);
    if (const auto f = bag.readFont(QStringLiteral("Font"))) setFont(*f);
    showFocusRect_ = bag.readBool(QStringLiteral("Focus"), true);
    mode_ = ButtonMode(inRange(bag.readInt(QStringLiteral("Mode"), CommandButtonMode), CommandButtonMode, OptionButtonMode, CommandButtonMode));
    // A command button is never checked.
    value_ = mode_ != CommandButtonMode && bag.readBool(QStringLiteral("Value"), false);
    customClick_ = ClickMove(inRange(bag.readInt(QStringLiteral("CustomClick"), NoMove), NoMove, MoveLeft, NoMove));
    picture_ = bag.readPicture(QStringLiteral("Image"));
    {
        const qint64 s = bag.readInt(QStringLiteral("ImgSize"), 16);
        // Example: a stored 24 stays 24, and a stored 20 becomes 16.
        imageSize_ = (s == 16 || s == 24 || s == 32 || s == 40 || s == 48) ? int(s) : 16;
    }
    pictureAlign_ = PictureAlignment(inRange(bag.readInt(QStringLiteral("ImgAlign"), PictureLeftEdge), PictureLeftEdge, PictureBelowCaption, PictureLeftEdge));
    hoverForeColor_ = validColor(bag.readColor(QStringLiteral("cFHover"), kButtonText), kButtonText);
    setEnabled(bag.readBool(QStringLiteral("Enabled"), true));
    ownEnabled_ = Enabled();
    backColor_ = validColor(bag.readColor(QStringLiteral("cBack"), parentBack), parentBack);
    // The default is the back colour read on the line above, so that read must come first.
    hoverBackColor_ = validColor(bag.readColor(QStringLiteral("cBHover"), backColor_), backColor_);
    hoverLocks_ = inRange(bag.readInt(QStringLiteral("LockHover"), lockCode(ColorLock::NoLock)), lockCode(ColorLock::NoLock),
                          lockCode(ColorLock::BothColors), lockCode(ColorLock::NoLock));
    captionStyle_ = inRange(bag.readInt(QStringLiteral("CapStyle"), 0), 0, 2, 0);
    const QPixmap icon = bag.readPicture(QStringLiteral("mIcon"));
    // The icon is applied before mPointer: setMouseIcon switches to the custom pointer, then the
    // stored pointer decides.
    if (!icon.isNull()) setMouseIcon(icon);
    {
        const qint64 p = bag.readInt(QStringLiteral("mPointer"), 0);
        setMousePointer(p >= -32768 && p <= 32767 ? p : 0);
    }

    // From here on each step runs whatever happened before it.
    try {
        UpdateResources(QStringLiteral("Picture"));
    } catch (...) {
    }
    try {
        UpdateResources(QStringLiteral("BackColor"));
    } catch (...) {
    }
    try {
        // setCaption also grabs the shortcut for the caption's "&" key.
        setCaption(caption_);
    } catch (...) {
    }
    // The same OptionToggle(1) that setMode calls when a button enters option mode.
    if (mode_ == OptionButtonMode) OptionToggle(1);
    // The flag is cleared directly rather than through DelayDrawing(false), so no Refresh runs
    // before HandleResize.
    drawingDelayed_ = false;
    loading_ = false;
    HandleResize();
}

PropertyBag QxButton::WriteProperties() const {
    PropertyBag b;
    // Mode, Value and cBack get no default and are always stored; cBack's read default depends on
    // the container.
    b.writeString(QStringLiteral("Caption"), caption_, QString());
    b.writeInt(QStringLiteral("CapAlign"), captionAlign_, AlignCenter);
    b.writeInt(QStringLiteral("BackStyle"), style_, 0);
    b.writeInt(QStringLiteral("Shape"), shape_, Rectangular);
    // The font is stored whatever its value.
    b.writeFont(QStringLiteral("Font"), font());
    b.writeColor(QStringLiteral("cFore"), foreColor_, kButtonText);
    b.writeColor(QStringLiteral("cFHover"), hoverForeColor_, kButtonText);
    // The default is the current back colour, which is also the read's default for this key. Keys
    // match without regard to case.
    b.writeColor(QStringLiteral("cBhover"), hoverBackColor_, backColor_);
    b.writeBool(QStringLiteral("Focus"), showFocusRect_, true);
    b.writeInt(QStringLiteral("LockHover"), hoverLocks_, lockCode(ColorLock::NoLock));
    b.writeColor(QStringLiteral("cGradient"), gradientColor_, kButtonFace);
    b.writeInt(QStringLiteral("Gradient"), gradientMode_, NoGradient);
    b.writeInt(QStringLiteral("CapStyle"), captionStyle_, 0);
    b.writeInt(QStringLiteral("Mode"), mode_);
    b.writeBool(QStringLiteral("Value"), value_);
    b.writeInt(QStringLiteral("CustomClick"), customClick_, 0);
    b.writeInt(QStringLiteral("ImgAlign"), pictureAlign_, PictureLeftEdge);
    // A null picture removes the key.
    b.writePicture(QStringLiteral("Image"), picture_);
    b.writeInt(QStringLiteral("ImgSize"), imageSize_, 16);
    b.writeBool(QStringLiteral("Enabled"), Enabled(), true);
    b.writeColor(QStringLiteral("cBack"), backColor_);
    b.writeInt(QStringLiteral("mPointer"), mousePointer_, DefaultPointer);
    b.writePicture(QStringLiteral("mIcon"), mouseIcon_);
    return b;
}

// --- Property writes ---------------------------------------------------------

void QxButton::setButtonStyle(int Style) {
    // An out-of-range style is ignored without a message.
    if (Style < 0 || Style > 7) return;
    // Read before style_ changes, so both the old and the new style's trait can be tested.
    const bool edgeWasRedrawn = traits().edgeAtEachRedraw;
    style_ = Style;
    // A round edge painted once with the region is painted anew when a style that
    // paints it at each redraw comes or goes.
    if (shape_ < Round || (shape_ < Custom && (edgeWasRedrawn || traits().edgeAtEachRedraw))) CreateButtonRegion();
    CalculateLayout(false);
    UpdateResources(QStringLiteral("BackColor"));
    RedrawButton();
    mark("BackStyle");
}

void QxButton::setMode(int nMode) {
    if (nMode < CommandButtonMode || nMode > OptionButtonMode) return;
    // The group calls run while mode_ still holds the old mode.
    if (mode_ == OptionButtonMode && nMode < OptionButtonMode) OptionToggle(-1);
    if (nMode == OptionButtonMode && mode_ < OptionButtonMode) OptionToggle(1);
    // Leaving check or option mode for command mode clears the check through setValue, which
    // redraws and reports Value.
    if (nMode == CommandButtonMode && mode_ > CommandButtonMode) setValue(false);
    mode_ = ButtonMode(nMode);
    RedrawButton();
    mark("Mode");
}

void QxButton::setCaption(const QString& sCaption) {
    // Only the last "&" counts: in "A&B&C" the key is C. A trailing "&" gives a null key,
    // releasing the shortcut without grabbing another. A caption without "&" leaves the access key
    // as it was.
    const qsizetype amp = sCaption.lastIndexOf(QLatin1Char('&'));
    if (amp >= 0) {
        const QChar key = amp + 1 < sCaption.size() ? sCaption.at(amp + 1) : QChar();
        if (key != accessKey_) {
            if (shortcutId_) releaseShortcut(shortcutId_);
            shortcutId_ = 0;
            accessKey_ = key;
            if (!key.isNull()) shortcutId_ = grabShortcut(QKeySequence::mnemonic(QStringLiteral("&") + key));
        }
    }
    caption_ = sCaption;
    CalculateLayout(false);
    RedrawButton();
    mark("Caption");
    // Accessibility clients are told the name changed.
    QAccessibleEvent ev(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&ev);
}

void QxButton::setCaptionAlign(int nAlign) {
    if (nAlign < AlignLeft || nAlign > AlignCenter) return;
    // Left or right alignment is refused only when the picture sits above or below the caption and
    // has a size. Centre is always accepted.
    if (nAlign == AlignCenter || pictureAlign_ <= PictureRightOfCaption || imageWidth_ + imageHeight_ <= 0) {
        captionAlign_ = CaptionAlignment(nAlign);
        CalculateLayout(false);
        RedrawButton();
        mark("CapAlign");
    } else {
        box(kTwoLine.arg(QStringLiteral("When button images are aligned top/bottom center, "),
                         QStringLiteral("button captions can only be center aligned")));
    }
}

void QxButton::setCaptionStyle(int nStyle) {
    if (nStyle < 0 || nStyle > 2) return;
    captionStyle_ = nStyle;
    mark("CapStyle");
    // An empty caption skips layout and redraw, but the style is still stored and reported.
    if (!caption_.isEmpty()) {
        CalculateLayout(false);
        RedrawButton();
    }
}

void QxButton::setCustomClick(int nOpt) {
    if (nOpt < NoMove || nOpt > MoveLeft) return;
    // The value is stored even after the message.
    if (shape_ < Custom && nOpt > NoMove) box(QStringLiteral("This property has no effect unless the Button Shape is a custom shape."));
    customClick_ = ClickMove(nOpt);
    mark("CustomClick");
}

void QxButton::setButtonShape(int nShape) {
    if (nShape < Rectangular || nShape > CustomShadedEdge) return;
    if (nShape == Custom || nShape == CustomShadedEdge) {
        // A custom shape needs a bitmap picture; otherwise a message is shown and the shape is
        // kept.
        if (picture_.isNull() || imageKind_ != ImageKind::Bitmap) {
            box(QStringLiteral("The Picture Property must be assigned first and must be a bitmap or JPEG."));
            return;
        }
        // Runs while shape_ still holds the old shape, because setPictureSize refuses custom
        // shapes.
        if (PictureSize() != FitKeepAspect) {
            DelayDrawing(true);
            setPictureSize(FitKeepAspect);
            drawingDelayed_ = false;
        }
    }
    shape_ = Shape(nShape);
    // Every shape change resets the caption to centred.
    captionAlign_ = AlignCenter;
    HandleResize();
    // DelayDrawing(false) ends in Refresh, so the new shape is drawn at once.
    DelayDrawing(false);
    mark("Shape");
}

void QxButton::setPicture(const QPixmap& xPic) {
    picture_ = xPic;
    // A zero size counts as 16, as in PictureSize.
    if (imageSize_ == 0) imageSize_ = 16;
    UpdateResources(QStringLiteral("Picture"));
    // Other shapes only lay out again. A custom shape falls back to Rectangular when the picture
    // is cleared or is an icon.
    if (shape_ < Custom) {
        CalculateLayout(true);
        RedrawButton();
    } else {
        if (picture_.isNull()) {
            setButtonShape(Rectangular);
        } else if (imageKind_ == ImageKind::Icon) {
            setButtonShape(Rectangular);
            box(kTwoLine.arg(QStringLiteral("Icons cannot be used for custom buttons. Only use bitmaps or JPEGs."),
                             QStringLiteral("Button was changed to Rectangular shaped.")));
        }
        HandleResize();
    }
    mark("Image");
}

void QxButton::setPictureAlign(int ImgAlign) {
    if (ImgAlign < PictureLeftEdge || ImgAlign > PictureBelowCaption) return;
    pictureAlign_ = PictureAlignment(ImgAlign);
    // A picture above or below forces a centred caption, which setCaptionAlign always accepts.
    if (ImgAlign == PictureAboveCaption || ImgAlign == PictureBelowCaption) setCaptionAlign(AlignCenter);
    CalculateLayout(false);
    RedrawButton();
    mark("ImgAlign");
}

void QxButton::setShowFocusRect(bool bShow) {
    showFocusRect_ = bShow;
    // Outside design mode a button with the default look loses it. In design mode the look stays
    // and a message is shown.
    if (defaultLook_) {
        if (!designMode()) {
            defaultLook_ = false;
            RedrawButton();
        } else {
            box(kTwoLine.arg(QStringLiteral("The focus rectangle may appear on default buttons ONLY while in design mode, "),
                             QStringLiteral("but will not appear when the form is running.")));
        }
    } else {
        RedrawButton();
    }
    mark("Focus");
}

void QxButton::setValue(bool bValue) {
    if (bValue && mode_ == CommandButtonMode) {
        box(QStringLiteral("This property is not applicable for command button modes."));
        return;
    }
    // Taken before the write: the accessibility event fires only on a real change, while the
    // redraw and mark happen every time.
    const bool changed = value_ != bValue;
    value_ = bValue;
    // Only checking an option button calls OptionToggle(0); unchecking does not.
    if (bValue && mode_ == OptionButtonMode) OptionToggle(0);
    RedrawButton();
    mark("Value");
    if (changed) {
        QAccessible::State s;
        // Only the checked state is reported as changed.
        s.checked = true;
        QAccessibleStateChangeEvent ev(this, s);
        QAccessible::updateAccessibility(&ev);
    }
}

int QxButton::PictureSize() {
    if (imageSize_ == 0) imageSize_ = 16;
    // Example: 16 gives 0, 24 gives 1 and 48 gives 4. setPictureSize inverts this with (n + 2) *
    // 8.
    return imageSize_ / 8 - 2;
}

void QxButton::setPictureSize(int nSize) {
    if (nSize < 0 || nSize > 4) return;
    if (shape_ == Custom || shape_ == CustomShadedEdge) {
        box(QStringLiteral("The picture size cannot be changed for Shaped buttons"));
        return;
    }
    // Example: nSize 1 gives 24 pixels.
    imageSize_ = (nSize + 2) * 8;
    CalculateLayout(true);
    RedrawButton();
    mark("ImgSize");
}

void QxButton::setMousePointer(qint64 nPointer) {
    // The pointer is kept in 16 bits; a value that does not fit is refused.
    if (nPointer < -32768 || nPointer > 32767) return;
    mousePointer_ = qint16(nPointer);
    // Indexed by the pointer number. A number at or past its 16 entries unsets the cursor.
    static const Qt::CursorShape shapes[] = {
        Qt::ArrowCursor,  Qt::ArrowCursor,   Qt::CrossCursor,   Qt::IBeamCursor,   Qt::ArrowCursor, Qt::SizeAllCursor,
        Qt::SizeBDiagCursor, Qt::SizeVerCursor, Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::UpArrowCursor, Qt::WaitCursor,
        Qt::ForbiddenCursor, Qt::BusyCursor,  Qt::WhatsThisCursor, Qt::SizeAllCursor};
    // The custom pointer uses the icon only when one is set; otherwise the cursor is unset.
    if (mousePointer_ == CustomPointer && !mouseIcon_.isNull())
        setCursor(QCursor(mouseIcon_));
    else if (mousePointer_ > DefaultPointer && mousePointer_ < qint16(std::size(shapes)))
        setCursor(shapes[mousePointer_]);
    else
        unsetCursor();
    mark("mPointer");
}

void QxButton::setMouseIcon(const QPixmap& nIcon) {
    // Only an icon or a cursor (a picture with its own transparency) will do.
    if (!nIcon.isNull() && !nIcon.hasAlphaChannel()) {
        box(QStringLiteral("Invalid picture"), QStringLiteral("Select .ico Or .cur Files Only"));
        return;
    }
    mouseIcon_ = nIcon;
    if (nIcon.isNull()) {
        if (mousePointer_ == CustomPointer) unsetCursor();
        return;
    }
    // Switching to the custom pointer also marks mPointer.
    setMousePointer(CustomPointer);
    mark("mIcon");
}

int QxButton::FontStyle() const {
    const QFont f = font();
    // Bold adds 2, italic 4 and underline 8, so bold italic gives 6. Strike-out is not encoded.
    return 2 * int(f.bold()) + 4 * int(f.italic()) + 8 * int(f.underline());
}

void QxButton::setFontStyle(int nFont) {
    QFont f = font();
    f.setBold(nFont & 2);
    f.setItalic(nFont & 4);
    f.setUnderline(nFont & 8);
    setFont(f);  // the font change runs the rest
}

void QxButton::setForeColor(std::uint32_t nColor) {
    // An unchanged colour returns at once, with no redraw or mark.
    if (nColor == foreColor_) return;
    foreColor_ = nColor;
    // The two colours are then equal, so setHoverForeColor adds no lock.
    if (hoverForeFollows()) setHoverForeColor(nColor);
    // Clearing the flag here ends any delay set by DelayDrawing(true).
    drawingDelayed_ = false;
    RedrawButton();
    mark("cFore");
}

void QxButton::setBackColor(std::uint32_t nColor) {
    // No equality test: every write redraws.
    backColor_ = nColor;
    // With a gradient, a following hover back colour takes the gradient colour.
    if (hoverBackFollows()) setHoverBackColor(gradientMode_ != NoGradient ? gradientColor_ : nColor);
    UpdateResources(QStringLiteral("BackColor"));
    RedrawButton();
    mark("cBack");
}

void QxButton::setGradientColor(std::uint32_t nColor) {
    // Assigned directly rather than through setHoverBackColor, so no lock is added.
    if (hoverBackFollows() && gradientMode_ > NoGradient) hoverBackColor_ = nColor;
    gradientColor_ = nColor;
    UpdateResources(QStringLiteral("BackColor"));
    // Without a gradient only the resources are refreshed.
    if (gradientMode_ != NoGradient) RedrawButton();
    mark("cGradient");
}

void QxButton::setGradientMode(int nMode) {
    if (nMode < NoGradient || nMode > BottomToTop) return;
    gradientMode_ = Gradient(nMode);
    if (hoverBackFollows()) {
        // Same rule as setBackColor: the gradient colour with a gradient, the back colour without
        // one.
        hoverBackColor_ = nMode > NoGradient ? gradientColor_ : backColor_;
        UpdateResources(QStringLiteral("BackColor"));
    }
    RedrawButton();
    mark("Gradient");
}

void QxButton::setResetDefaultColors(bool nDefault) {
    // Acts only in design mode and only for true.
    if (!designMode() || !nDefault) return;
    DelayDrawing(true);
    // Set directly, skipping setBackColor's hover update; setHoverColorLocks below makes both
    // hover colours follow again.
    backColor_ = kButtonFace;
    setForeColor(kButtonText);
    setGradientColor(kButtonFace);
    setGradientMode(NoGradient);
    setHoverColorLocks(lockCode(ColorLock::NoLock));
    UpdateResources(QStringLiteral("BackColor"));
    // Refreshes once at the end.
    DelayDrawing(false);
    mark("cGradient");
    mark("cBack");
}

void QxButton::setHoverColorLocks(int nLock) {
    // Each colour the lock leaves free is copied into its hover colour; NoLock copies both.
    hoverLocks_ = nLock;
    if (hoverBackFollows()) {
        hoverBackColor_ = gradientMode_ != NoGradient ? gradientColor_ : backColor_;
        mark("cBHover");
    }
    if (hoverForeFollows()) {
        hoverForeColor_ = foreColor_;
        mark("cFHover");
    }
    UpdateResources(QStringLiteral("BackColor"));
    mark("LockHover");
}

void QxButton::setHoverForeColor(std::uint32_t nColor) {
    if (nColor == hoverForeColor_) return;
    hoverForeColor_ = nColor;
    mark("cFHover");
    // An equal colour adds no lock. A different one locks the fore colour, and together with a
    // back-colour lock that gives BothColors.
    if (nColor != foreColor_) {
        // Its lock joins the others.
        if (hoverLocks_ == lockCode(ColorLock::NoLock)) hoverLocks_ = lockCode(ColorLock::HoverForeColor);
        else if (hoverLocks_ == lockCode(ColorLock::HoverBackColor)) hoverLocks_ = lockCode(ColorLock::BothColors);
    }
}

void QxButton::setHoverBackColor(std::uint32_t nColor) {
    if (nColor == hoverBackColor_) return;
    hoverBackColor_ = nColor;
    if (nColor != backColor_) {
        if (hoverLocks_ == lockCode(ColorLock::NoLock)) hoverLocks_ = lockCode(ColorLock::HoverBackColor);
        else if (hoverLocks_ == lockCode(ColorLock::HoverForeColor)) hoverLocks_ = lockCode(ColorLock::BothColors);
    }
    // Unlike the fore colour, a new hover back colour refreshes the resources; neither setter
    // redraws.
    UpdateResources(QStringLiteral("BackColor"));
    mark("cBHover");
}

void QxButton::Refresh() {
    // Refresh ends any delay before redrawing.
    drawingDelayed_ = false;
    RedrawButton();
}

void QxButton::DelayDrawing(bool bDelay) {
    drawingDelayed_ = bDelay;
    // Turning the delay off redraws at once; turning it on redraws nothing.
    if (!bDelay) Refresh();
}

QSize QxButton::sizeHint() const {
    const QFontMetrics fm(captionFont_);
    // An empty caption still reserves one line of the caption font.
    QSize text = caption_.isEmpty() ? QSize(0, fm.height()) : fm.size(Qt::TextShowMnemonic, displayCaption());
    int w = text.width() + 16, h = text.height() + 10;
    if (!picture_.isNull()) {
        // A picture counts as at most 32 pixels here, even at 40 and 48.
        const int s = imageSize_ == 0 ? 16 : std::min(imageSize_, 32);
        // Example: a 60×14 caption gives 76×24. A 24-pixel picture beside it makes 104×34; above
        // or below, it makes 76×52.
        if (pictureAlign_ >= PictureAboveCaption) {
            w = std::max(w, s + 12);
            h += s + 4;
        } else {
            w += s + 4;
            h = std::max(h, s + 10);
        }
    }
    return {w, h};
}

} // namespace pk
