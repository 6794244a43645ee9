#pragma once
// The program's own button (qxButtons_H): a widget that draws everything
// itself (face, bevel, focus mark, image, caption) into a back buffer in one
// of eight styles and nine shapes, works as a command button, a check box or
// an option button, shows a hover look while the cursor is over it, and keeps
// its settings in a property bag.
//
// The pages create buttons with QxButton(parent), which loads the program's
// standard button (style 2, command mode, centred caption, button face);
// forms load theirs from a form description. Colours are raw &H00BBGGRR&
// values (a system colour has the high bit set) and read back exactly as
// written. Sizes and positions inside the control are pixels.
//
// The class keeps the properties with their write rules, the events and the
// Qt event handlers; ButtonLayout places the caption and the picture,
// ButtonRegion gives the outline of each shape, and the style table
// (buttonstyles.h) says what each style paints for the button's state.

#include "controls/button/buttonlayout.h"
#include "controls/button/buttonregion.h"
#include "controls/button/buttonstyles.h"
#include "controls/button/buttontypes.h"
#include "controls/button/propertybag.h"
#include "controls/button/surface.h"
#include "platform/widgets/units.h"

#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <optional>

class QMimeData;

namespace pk {

class Prompt;

class QxButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int ButtonStyle READ ButtonStyle WRITE setButtonStyle)
    Q_PROPERTY(int Mode READ Mode WRITE setMode)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int CaptionAlign READ CaptionAlign WRITE setCaptionAlign)
    Q_PROPERTY(int CaptionStyle READ CaptionStyle WRITE setCaptionStyle)
    Q_PROPERTY(int CustomClick READ CustomClick WRITE setCustomClick)
    Q_PROPERTY(int ButtonShape READ ButtonShape WRITE setButtonShape)
    Q_PROPERTY(QPixmap Picture READ picture WRITE setPicture)
    Q_PROPERTY(int PictureAlign READ PictureAlign WRITE setPictureAlign)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(bool ShowFocusRect READ ShowFocusRect WRITE setShowFocusRect)
    Q_PROPERTY(bool Value READ Value WRITE setValue)
    Q_PROPERTY(int PictureSize READ PictureSize WRITE setPictureSize)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE setMouseIcon)
    Q_PROPERTY(QFont Font READ Font WRITE setFont)
    Q_PROPERTY(int FontStyle READ FontStyle WRITE setFontStyle)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint GradientColor READ GradientColor WRITE setGradientColor)
    Q_PROPERTY(int GradientMode READ GradientMode WRITE setGradientMode)
    Q_PROPERTY(bool ResetDefaultColors READ ResetDefaultColors WRITE setResetDefaultColors)
    Q_PROPERTY(int HoverColorLocks READ HoverColorLocks WRITE setHoverColorLocks)
    Q_PROPERTY(uint HoverForeColor READ HoverForeColor WRITE setHoverForeColor)
    Q_PROPERTY(uint HoverBackColor READ HoverBackColor WRITE setHoverBackColor)
    // What a property browser shows: each property's description under its
    // name, and the category that a property opens under "<name>.category".
    Q_CLASSINFO("Caption.category", ";Appearance")
    Q_CLASSINFO("Enabled.category", ";Behavior")
    Q_CLASSINFO("Font.category", ";Font")
    Q_CLASSINFO("ButtonStyle", "Various operating system button styles")
    Q_CLASSINFO("Mode", "Command button, check box or option button mode")
    Q_CLASSINFO("Caption", "The caption of the button. Double pipe (||) is a line break.")
    Q_CLASSINFO("CaptionAlign", "Horizontal alignment of caption on the button.")
    Q_CLASSINFO("CaptionStyle", "Flat, Embossed or Engraved effects")
    Q_CLASSINFO("CustomClick", "Custom shaped buttons only. Moves the button vs the traditional click effect.")
    Q_CLASSINFO("ButtonShape", "Rectangular or various diagonal shapes")
    Q_CLASSINFO("Picture", "The image used to display on the button.")
    Q_CLASSINFO("PictureAlign", "Alignment of the button image in relation to the caption and/or button.")
    Q_CLASSINFO("Enabled", "Determines if events are fired for this button.")
    Q_CLASSINFO("ShowFocusRect", "Allows or prevents a focus rectangle from being displayed. In design mode, this may always be displayed for button set as Default.")
    Q_CLASSINFO("Value", "Applicable to only check box or option button modes: True or False")
    Q_CLASSINFO("PictureSize", "Various sizes for images used on buttons. Last 2 options center image automatically.")
    Q_CLASSINFO("MousePointer", "Various optional mouse pointers to use when mouse is over the button")
    Q_CLASSINFO("MouseIcon", "Icon or cursor used to display when mouse is over the button. MousePointer must be set to Custom.")
    Q_CLASSINFO("Font", "Font used to display the caption.")
    Q_CLASSINFO("FontStyle", "Various font attributes that can be changed directly.")
    Q_CLASSINFO("ForeColor", "The color of the caption's font .")
    Q_CLASSINFO("BackColor", "Button back color. See also ResetDefaultColors")
    Q_CLASSINFO("GradientColor", "Secondary color used for gradient shades. The BackColor property is the primary color.")
    Q_CLASSINFO("GradientMode", "Various directions to draw the gradient shading.")
    Q_CLASSINFO("ResetDefaultColors", "Resets button's back color and text color to Window's standard. The hover properties are also reset.")
    Q_CLASSINFO("HoverColorLocks", "Can ensure the hover colors match the caption and back colors. Click for more options.")
    Q_CLASSINFO("HoverForeColor", "Color of button caption's text when mouse is hovering over it. Affects the HoverLockColors property.")
    Q_CLASSINFO("HoverBackColor", "Color of button background when mouse is hovering over it. Affects the HoverLockColors property.")
public:
    static constexpr std::uint32_t kButtonFace = kSysButtonFace;  // &H8000000F&
    static constexpr std::uint32_t kButtonText = kSysButtonText;  // &H80000012&

    using ButtonMode = button::ButtonMode;
    using CaptionAlignment = button::CaptionAlignment;
    using Shape = button::Shape;
    using PictureAlignment = button::PictureAlignment;
    using Gradient = button::Gradient;
    using ClickMove = button::ClickMove;
    using enum button::ButtonMode;
    using enum button::CaptionAlignment;
    using enum button::Shape;
    using enum button::PictureAlignment;
    using enum button::Gradient;
    using enum button::ClickMove;
    enum ImageSizes { Size16 = 0, Size24, Size32, StretchFill, FitKeepAspect };
    // HoverColorLocks: the hover colours that keep their own value instead of
    // following the plain ones. The property stores any value; one outside these
    // lets neither hover colour follow.
    enum class ColorLock { NoLock = 0, HoverBackColor = 1, HoverForeColor = 2, BothColors = 3 };
    // MousePointer: 1 to 15 are the host's pointers, CustomPointer the MouseIcon.
    enum PointerCode { DefaultPointer = 0, CustomPointer = 99 };

    // The program's standard button, loaded from standardBag().
    explicit QxButton(QWidget* parent = nullptr);
    // A button loaded from its stored properties.
    QxButton(const PropertyBag& bag, QWidget* parent);
    // A new button as a form designer makes one (no stored properties).
    static QxButton* newInstance(QWidget* parent);
    ~QxButton() override;

    // What every button of the program holds unless its form says otherwise.
    static PropertyBag standardBag();
    // The button `name` of a form description (the standard button when the
    // form does not list it), named `name`.
    static QxButton* fromForm(const QString& form, const QString& name, QWidget* parent);

    // The stored properties, as the form description keeps them.
    PropertyBag WriteProperties() const;

    // Properties.
    int ButtonStyle() const { return style_; }
    void setButtonStyle(int Style);
    int Mode() const { return mode_; }
    void setMode(int nMode);
    QString Caption() const { return caption_; }
    void setCaption(const QString& sCaption);
    int CaptionAlign() const { return captionAlign_; }
    void setCaptionAlign(int nAlign);
    int CaptionStyle() const { return captionStyle_; }
    void setCaptionStyle(int nStyle);
    int CustomClick() const { return customClick_; }
    void setCustomClick(int nOpt);
    int ButtonShape() const { return shape_; }
    void setButtonShape(int nShape);
    QPixmap picture() const { return picture_; }
    void setPicture(const QPixmap& xPic);
    int PictureAlign() const { return pictureAlign_; }
    void setPictureAlign(int ImgAlign);
    // The control's own enabled state (QWidget::setEnabled writes it).
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    bool ShowFocusRect() const { return showFocusRect_; }
    void setShowFocusRect(bool bShow);
    bool Value() const { return value_; }
    void setValue(bool bValue);
    int PictureSize();
    void setPictureSize(int nSize);
    int MousePointer() const { return mousePointer_; }
    void setMousePointer(qint64 nPointer);
    QPixmap MouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const QPixmap& nIcon);
    // The caption font is the widget's font (QWidget::setFont writes it).
    QFont Font() const { return font(); }
    int FontStyle() const;
    void setFontStyle(int nFont);
    std::uint32_t ForeColor() const { return foreColor_; }
    void setForeColor(std::uint32_t nColor);
    std::uint32_t BackColor() const { return backColor_; }
    void setBackColor(std::uint32_t nColor);
    std::uint32_t GradientColor() const { return gradientColor_; }
    void setGradientColor(std::uint32_t nColor);
    int GradientMode() const { return gradientMode_; }
    void setGradientMode(int nMode);
    bool ResetDefaultColors() const { return false; }
    void setResetDefaultColors(bool nDefault);
    int HoverColorLocks() const { return hoverLocks_; }
    void setHoverColorLocks(int nLock);
    std::uint32_t HoverForeColor() const { return hoverForeColor_; }
    void setHoverForeColor(std::uint32_t nColor);
    std::uint32_t HoverBackColor() const { return hoverBackColor_; }
    void setHoverBackColor(std::uint32_t nColor);

    void Refresh();
    void DelayDrawing(bool bDelay);

    // The container's side: the tag pages keep with the button.
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    // The character after the last "&" of the caption (0: none).
    QChar accessKey() const { return accessKey_; }

    // Design mode: the message boxes of refused writes go to `boxes`. The
    // running program has no design mode (nullptr).
    void setDesignMode(Prompt* boxes);
    bool designMode() const { return design_ != nullptr; }

    // A click as the access key gives it; the accessibility "press" action.
    void click();
    // Starts a drag from the button (OLEStartDrag, OLEGiveFeedback,
    // OLESetData, OLECompleteDrag are raised on the way).
    void OLEDrag();

    // Colour tools shared with the painting code.
    static std::uint32_t ConvertSysColor(std::uint32_t colour);
    static std::uint32_t ShiftColor(std::uint32_t colour, int amount, bool proportionalBlue = false);

    QSize sizeHint() const override;

signals:
    void MouseDown(short& Button, short& Shift, float& X, float& Y);
    void MouseUp(short& Button, short& Shift, float& X, float& Y);
    void MouseMove(short& Button, short& Shift, float& X, float& Y);
    void KeyDown(short& KeyCode, short& Shift);
    void KeyPress(short& KeyAscii);
    void KeyUp(short& KeyCode, short& Shift);
    void MouseOnButton(bool& OnButton);
    void Click();
    void DoubleClick(short& Button);
    void OLECompleteDrag(qint32& Effect);
    void OLEDragDrop(const QMimeData* Data, qint32& Effect, short& Button, short& Shift, float& X, float& Y);
    void OLEDragOver(const QMimeData* Data, qint32& Effect, short& Button, short& Shift, float& X, float& Y, short& State);
    void OLEGiveFeedback(qint32& Effect, bool& DefaultCursors);
    void OLESetData(QMimeData* Data, short& DataFormat);
    void OLEStartDrag(QMimeData* Data, qint32& AllowedEffects);
    // Mark: the stored property `key` changed and the form should be saved.
    void PropertyChanged(const QString& key);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    struct NewInstanceTag {};
    QxButton(NewInstanceTag, QWidget* parent);
    friend class QxButtonDragData;

    using Box = button::Box;

    void init();
    // Registers the accessible interface of every QxButton; safe to call more than once.
    static void installAccessibility();
    void ReadProperties(const PropertyBag& bag);
    void box(const QString& text, const QString& title = {}) const;
    void mark(const char* key);
    QWidget* container() const { return parentWidget(); }

    // Host events.
    void HandleResize();
    void AmbientChanged(const char* name);
    void HostClick();
    void AccessKeyPress(int keyAscii);
    void MouseDownHandling(short button, short shift, float x, float y);
    bool OptionToggle(int action);
    void HoverTimerCheck();
    // Whether a write of ForeColor (BackColor) also reaches its hover colour: only
    // while the locks leave that hover colour free.
    bool hoverForeFollows() const;
    bool hoverBackFollows() const;
    void clearPressedLook();
    void followContainer();
    bool displayAsDefault() const;
    void answerDragOver(QDragMoveEvent* e, short state);  // OLEDragOver, then the drop action it allows

    // Layout, back buffer and drawing tools.
    button::ButtonLayout::Input layoutInput() const;
    void CalculateLayout(bool& rebuildImage);
    void CalculateLayout(bool&& rebuildImage) { bool b = rebuildImage; CalculateLayout(b); }
    void ManageBackBuffer(bool create);
    void DrawRect(int left, int top, int right, int bottom, qint64 fill, qint64 outline = -1, int width = 1, int style = button::PenSolid);
    void SelectDrawingTools(bool select, int kind, qint64 colour, bool alsoPen = false, int width = 1, int style = button::PenSolid);
    void UpdateResources(const QString& what);
    void DrawGradient(std::uint32_t start, std::uint32_t end, Gradient mode);
    static void BuildGradientRamp(std::vector<std::uint32_t>& ramp, std::uint32_t start, std::uint32_t end);
    QString displayCaption() const;

    // Shapes, regions and images.
    void CreateButtonRegion();
    // The image cache at width by height; with `cutOut` also what the picture
    // leaves transparent (nothing without a picture of a size, or for an icon).
    std::optional<button::KeyedPicture> PrepareImage(int width, int height, bool cutOut);
    void TransparentBlit(button::Surface& dest, Box destRect, int width, int height);
    void DrawImage(Box rect);
    bool CustomClickMove();
    // The edges of round and custom shapes for this redraw, and the clip of
    // the face: 0 when the button moved itself instead, above 1 when the
    // shape is to be framed.
    short DrawShapeEdge();
    bool pressedLook() const { return buttonDown_ && cursorOver_; }

    // Redraw and painting steps.
    const button::StyleTraits& traits() const { return button::styleOf(style_).traits; }
    button::StyleLook styleLook() const;
    void RedrawButton();
    short DrawBackground(std::uint32_t face, qint64 gradientEnd);  // what DrawShapeEdge gives
    void DrawBevel(const button::BevelColors& c, int outerStyle);
    void DrawFocusIndicator(qint64 colour, bool solid, bool tight);
    void DrawImageAndCaption(std::uint32_t face, qint64 alternate, bool forcePressed, bool singlePass,
                             std::optional<std::uint32_t> hoverCaption);

    // Properties.
    int style_ = 0;
    ButtonMode mode_ = CommandButtonMode;
    QString caption_;
    CaptionAlignment captionAlign_ = AlignCenter;
    int captionStyle_ = 0;
    ClickMove customClick_ = NoMove;
    Shape shape_ = Rectangular;
    QPixmap picture_;
    PictureAlignment pictureAlign_ = PictureLeftEdge;
    bool showFocusRect_ = true;
    bool value_ = false;
    qint16 mousePointer_ = 0;
    QPixmap mouseIcon_;
    std::uint32_t foreColor_ = kButtonText;
    std::uint32_t backColor_ = kButtonFace;
    std::uint32_t gradientColor_ = 0;
    Gradient gradientMode_ = NoGradient;
    int hoverLocks_ = int(ColorLock::NoLock);
    std::uint32_t hoverForeColor_ = kButtonText;
    std::uint32_t hoverBackColor_ = kButtonFace;
    QString tag_;
    QChar accessKey_;
    int shortcutId_ = 0;

    // Host state.
    Prompt* design_ = nullptr;
    bool loading_ = false;
    bool ownEnabled_ = true;
    QSize handledSize_;          // the size the last resize handling built for
    const QMimeData* dragData_ = nullptr;  // the drag over the button, while it lasts
    QPointer<QWidget> joined_;  // the container whose option group holds this button
    std::uint32_t containerBackColor_ = 0;
    bool drawingDelayed_ = false;

    // Input state.
    bool defaultLook_ = false, buttonDown_ = false, cursorOver_ = false;
    bool hoverFlag_ = false, buttonHeld_ = false;
    short clickButton_ = 0;
    Qt::MouseButtons pressedHere_;   // pressed on the control, not yet released
    bool pressSinceRelease_ = false; // a press came since the last release
    bool afterDoubleClick_ = false;  // the release that ends a double click is no click
    QTimer hoverTimer_;

    // Back buffer and layout.
    button::Surface buffer_;
    bool bufferDc_ = false;   // the drawing tools exist
    bool bufferBitmap_ = false;
    QFont captionFont_;
    std::uint32_t penColor_ = 0;
    std::uint32_t brushColor_ = 0;
    int penStyle_ = button::PenSolid;
    std::uint32_t textColor_ = 0;
    button::ButtonLayout layout_;  // where the caption and the picture go
    int imageSize_ = 0;
    int imageWidth_ = 0, imageHeight_ = 0;
    // ImageKind: a bitmap is drawn leaving out its transparent colour; an icon (a
    // picture with its own transparency) is drawn as it is.
    enum class ImageKind { Bitmap = 0, Icon = 1 };
    ImageKind imageKind_ = ImageKind::Bitmap;
    button::Faces faces_;  // the face colours of the style

    // Shapes and images.
    button::ButtonRegion region_;  // the outline, its slants and face regions
    QImage imageCache_;
    int cacheWidth_ = 0, cacheHeight_ = 0;
    bool clickMoved_ = false;

    // The frame drawn over the presented picture.
    QRegion overlay_;
    std::uint32_t overlayColor_ = 0;
};

} // namespace pk
