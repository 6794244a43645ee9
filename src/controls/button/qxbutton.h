#pragma once
// The button of every page: caption, back colour as the raw &H00BBGGRR& value the
// pages compare, enabled state, a tag, and the Click event. A plain stand-in for
// the owner-drawn control.

#include <QPixmap>
#include <QPushButton>
#include <cstdint>

namespace pk {

class QxButton : public QPushButton {
    Q_OBJECT
public:
    // The system button face (&H8000000F&).
    static constexpr std::uint32_t kButtonFace = 0x8000000Fu;

    explicit QxButton(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    std::uint32_t BackColor() const { return backColor_; }
    void setBackColor(std::uint32_t bgr);
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    // The image above the caption (navigation buttons: 32 pixels, top centre).
    void setPicture(const QPixmap& picture);

signals:
    void Click();

private:
    std::uint32_t backColor_ = kButtonFace;
    QString tag_;
};

} // namespace pk
