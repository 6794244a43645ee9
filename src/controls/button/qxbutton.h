#pragma once
// The button of every page: caption, back colour as the raw &H00BBGGRR& value the
// pages compare (read back exactly as written, system colours included),
// enabled state, a tag, an optional picture, and the Click event. A plain
// stand-in for the owner-drawn control; the interface stays this small so the
// control can replace it.

#include "platform/widgets/units.h"

#include <QAbstractButton>
#include <QPixmap>
#include <cstdint>

namespace pk {

class QxButton : public QAbstractButton {
    Q_OBJECT
public:
    // The system button face (&H8000000F&).
    static constexpr std::uint32_t kButtonFace = kSysButtonFace;

    explicit QxButton(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString& caption);
    std::uint32_t BackColor() const { return backColor_; }
    void setBackColor(std::uint32_t raw);
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    // The image above the caption (navigation buttons: 32 pixels, top centre).
    void setPicture(const QPixmap& picture);
    QPixmap picture() const { return picture_; }

    QSize sizeHint() const override;

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::uint32_t backColor_ = kButtonFace;
    QString tag_;
    QPixmap picture_;
    QPixmap greyed_;  // the picture of the disabled button, made when first painted
};

} // namespace pk
