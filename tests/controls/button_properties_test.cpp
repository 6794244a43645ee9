// The properties and their write rules (accepted, ignored, refused with the
// designer's message), the hover-colour locks, and the stored form: what a
// new button holds, what is saved and what loading makes of it.

#include "support/buttonfixture.h"

#include "controls/button/formdescription.h"
#include "support/scriptedprompt.h"
#include "platform/widgets/resources.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <functional>

using namespace pk;

namespace {
using Step = std::function<void(QxButton*)>;

// Builds a w by h pixmap from the fixture's test::picture, passing a rectangle inset two pixels on
// every side (for 16 by 16 that is QRect(2, 2, 12, 12)); it serves wherever a picture is required,
// and as the mouse icon that storedPointerWinsOverTheIcon expects to be refused.
QPixmap opaque(int w, int h) {
    return QPixmap::fromImage(test::picture(w, h, 0x00FFFFFF, QRect(2, 2, w - 4, h - 4), 0));
}
// Fully transparent ARGB32 image with one red pixel in the middle (8, 8 for a 16 by 16 image);
// unlike opaque() it is accepted as a mouse icon.
QPixmap withAlpha(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    img.setPixelColor(w / 2, h / 2, Qt::red);
    return QPixmap::fromImage(img);
}

// A write and a read closure that both carry the value as qint64, so one data-driven test can
// drive every listed property by its name.
struct Property {
    std::function<void(QxButton*, qint64)> write;
    std::function<qint64(QxButton*)> read;
};

// Built once, on the first call, as a function-local static; the keys are the names used in the
// "property" column of writeRules_data. Boolean properties take v != 0, so any non-zero value
// writes true. MousePointer alone receives the full qint64 rather than an int cast, so 70000
// reaches its setter unchanged and the setter's own range check decides.
const QMap<QString, Property>& properties() {
    static const QMap<QString, Property> p{
        {"ButtonStyle", {[](QxButton* b, qint64 v) { b->setButtonStyle(int(v)); }, [](QxButton* b) { return qint64(b->ButtonStyle()); }}},
        {"Mode", {[](QxButton* b, qint64 v) { b->setMode(int(v)); }, [](QxButton* b) { return qint64(b->Mode()); }}},
        {"CaptionAlign", {[](QxButton* b, qint64 v) { b->setCaptionAlign(int(v)); }, [](QxButton* b) { return qint64(b->CaptionAlign()); }}},
        {"CaptionStyle", {[](QxButton* b, qint64 v) { b->setCaptionStyle(int(v)); }, [](QxButton* b) { return qint64(b->CaptionStyle()); }}},
        {"CustomClick", {[](QxButton* b, qint64 v) { b->setCustomClick(int(v)); }, [](QxButton* b) { return qint64(b->CustomClick()); }}},
        {"ButtonShape", {[](QxButton* b, qint64 v) { b->setButtonShape(int(v)); }, [](QxButton* b) { return qint64(b->ButtonShape()); }}},
        {"PictureAlign", {[](QxButton* b, qint64 v) { b->setPictureAlign(int(v)); }, [](QxButton* b) { return qint64(b->PictureAlign()); }}},
        {"Value", {[](QxButton* b, qint64 v) { b->setValue(v != 0); }, [](QxButton* b) { return qint64(b->Value()); }}},
        {"PictureSize", {[](QxButton* b, qint64 v) { b->setPictureSize(int(v)); }, [](QxButton* b) { return qint64(b->PictureSize()); }}},
        {"MousePointer", {[](QxButton* b, qint64 v) { b->setMousePointer(v); }, [](QxButton* b) { return qint64(b->MousePointer()); }}},
        {"GradientMode", {[](QxButton* b, qint64 v) { b->setGradientMode(int(v)); }, [](QxButton* b) { return qint64(b->GradientMode()); }}},
        {"HoverColorLocks", {[](QxButton* b, qint64 v) { b->setHoverColorLocks(int(v)); }, [](QxButton* b) { return qint64(b->HoverColorLocks()); }}},
        {"ShowFocusRect", {[](QxButton* b, qint64 v) { b->setShowFocusRect(v != 0); }, [](QxButton* b) { return qint64(b->ShowFocusRect()); }}},
    };
    return p;
}
} // namespace

// Registers the std::function type with Qt's meta-type system, which QTest::addColumn<Step> and
// QFETCH need in order to hold a Step in a data row.
Q_DECLARE_METATYPE(Step)

class ButtonPropertiesTest : public QObject {
    Q_OBJECT

    test::ButtonForm* form = nullptr;

private slots:
    // Runs once, before any test function and before init() builds the first form.
    void initTestCase() { initResources(); }
    // Each test function, and each data row, gets a fresh form. A failed QVERIFY here fails that
    // test before its body runs.
    void init() {
        form = new test::ButtonForm;
        QVERIFY(form->showActive());
    }
    // Widgets created with the form as their parent, such as the parent widgets in
    // newButtonOfAFormDesigner and loadingFallsBackToDefaults, are deleted with it through Qt's
    // parent-child ownership.
    void cleanup() {
        delete form;
        form = nullptr;
    }

    // Each write: the value kept afterwards, the stored key marked for saving
    // (empty: nothing marked), and the designer's message (empty: none).
    void writeRules_data() {
        // "property" selects the entry in properties(). "before" prepares the button. "design"
        // chooses whether the button gets a prompt (design mode) or null (run mode).
        QTest::addColumn<QString>("property");
        QTest::addColumn<Step>("before");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<bool>("design");
        QTest::addColumn<qint64>("kept");
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("message");
        const Step none = [](QxButton*) {};
        // Picture alignment 4 is the one writeRules expects to lock the caption to centre
        // alignment.
        const Step pictureOnTop = [](QxButton* b) {
            b->setPicture(opaque(16, 16));
            b->setPictureAlign(4);
        };
        const Step checkMode = [](QxButton* b) { b->setMode(QxButton::CheckBoxMode); };
        // A shaped button needs a picture first, so the picture is set before shape 7.
        const Step customShape = [](QxButton* b) {
            b->setPicture(opaque(20, 20));
            b->setButtonShape(7);
        };
        // A button added to a form starts with ButtonStyle 2, so an out-of-range write is shown by
        // 2 remaining and by no mark at all.
        QTest::newRow("style 8 ignored") << "ButtonStyle" << none << 8LL << true << 2LL << "" << "";
        QTest::newRow("style -1 ignored") << "ButtonStyle" << none << -1LL << true << 2LL << "" << "";
        // Stored keys differ from property names: ButtonStyle is marked as "BackStyle",
        // CaptionAlign as "CapAlign", PictureSize as "ImgSize", and so on.
        QTest::newRow("style 7") << "ButtonStyle" << none << 7LL << true << 7LL << "BackStyle" << "";
        QTest::newRow("mode 3 ignored") << "Mode" << none << 3LL << true << 0LL << "" << "";
        QTest::newRow("check mode") << "Mode" << none << 1LL << true << 1LL << "Mode" << "";
        QTest::newRow("caption align 3 ignored") << "CaptionAlign" << none << 3LL << true << 2LL << "" << "";
        QTest::newRow("left caption") << "CaptionAlign" << none << 0LL << true << 0LL << "CapAlign" << "";
        // With the picture aligned 4, caption alignment 0 is refused, the default 2 stays, and
        // design mode shows the quoted message. The message contains a literal newline.
        QTest::newRow("left caption under a top image") << "CaptionAlign" << pictureOnTop << 0LL << true << 2LL << ""
                                                        << "When button images are aligned top/bottom center, \nbutton captions can only be center aligned";
        // The same refusal without a prompt: the value still stays 2 and no message appears, so
        // only the message depends on design mode.
        QTest::newRow("refused silently when running") << "CaptionAlign" << pictureOnTop << 1LL << false << 2LL << "" << "";
        QTest::newRow("caption style 3 ignored") << "CaptionStyle" << none << 3LL << true << 0LL << "" << "";
        QTest::newRow("engraved") << "CaptionStyle" << none << 2LL << true << 2LL << "CapStyle" << "";
        QTest::newRow("custom click 9 ignored") << "CustomClick" << none << 9LL << true << 0LL << "" << "";
        // Unlike the refusals, this write is kept and marked even though the shape is still the
        // default 0; the message is only a note.
        QTest::newRow("custom click on a rectangle: kept, with a note") << "CustomClick" << none << 4LL << true << 4LL << "CustomClick"
                                                                        << "This property has no effect unless the Button Shape is a custom shape.";
        QTest::newRow("shape 9 ignored") << "ButtonShape" << none << 9LL << true << 0LL << "" << "";
        // Shape 7 without a picture is refused and shape 0 stays; customShape shows the order that
        // succeeds.
        QTest::newRow("custom shape without a picture") << "ButtonShape" << none << 7LL << true << 0LL << ""
                                                        << "The Picture Property must be assigned first and must be a bitmap or JPEG.";
        QTest::newRow("round") << "ButtonShape" << none << 5LL << true << 5LL << "Shape" << "";
        QTest::newRow("picture align 6 ignored") << "PictureAlign" << none << 6LL << true << 0LL << "" << "";
        QTest::newRow("picture below") << "PictureAlign" << none << 5LL << true << 5LL << "ImgAlign" << "";
        // Value is refused in command mode (0, the default) and accepted once checkMode has
        // switched the button to check-box mode.
        QTest::newRow("value on a command button") << "Value" << none << 1LL << true << 0LL << ""
                                                   << "This property is not applicable for command button modes.";
        QTest::newRow("value in check mode") << "Value" << checkMode << 1LL << true << 1LL << "Value" << "";
        QTest::newRow("picture size 5 ignored") << "PictureSize" << none << 5LL << true << 0LL << "" << "";
        QTest::newRow("32 pixels") << "PictureSize" << none << 2LL << true << 2LL << "ImgSize" << "";
        // After customShape, PictureSize reads 4, and writing 1 is refused with a message.
        QTest::newRow("picture size of a custom shape") << "PictureSize" << customShape << 1LL << true << 4LL << ""
                                                        << "The picture size cannot be changed for Shaped buttons";
        // 70000 does not fit in 16 bits and is refused silently, while -5 is kept: negative values
        // pass the check.
        QTest::newRow("pointer beyond 16 bits refused") << "MousePointer" << none << 70000LL << true << 0LL << "" << "";
        QTest::newRow("pointer 11") << "MousePointer" << none << 11LL << true << 11LL << "mPointer" << "";
        QTest::newRow("negative pointer kept") << "MousePointer" << none << -5LL << true << -5LL << "mPointer" << "";
        QTest::newRow("gradient 5 ignored") << "GradientMode" << none << 5LL << true << 0LL << "" << "";
        QTest::newRow("gradient down") << "GradientMode" << none << 3LL << true << 3LL << "Gradient" << "";
        // No range check applies here: 7 is kept, although the hover-colour rows below only ever
        // produce 0 to 3.
        QTest::newRow("locks kept whatever the value") << "HoverColorLocks" << none << 7LL << true << 7LL << "LockHover" << "";
        QTest::newRow("no focus rectangle") << "ShowFocusRect" << none << 0LL << true << 0LL << "Focus" << "";
    }
    void writeRules() {
        QFETCH(QString, property);
        QFETCH(Step, before);
        QFETCH(qint64, value);
        QFETCH(bool, design);
        QFETCH(qint64, kept);
        QFETCH(QString, marked);
        QFETCH(QString, message);
        ScriptedPrompt boxes;
        QxButton* b = form->add(QRect(10, 10, 100, 30));
        // A null prompt puts the button in run mode, where refusals show no message.
        b->setDesignMode(design ? &boxes : nullptr);
        before(b);
        // Messages caused by the preparation step are dropped, so only the write under test is
        // checked against "message".
        boxes.shown.clear();
        // The spy is created after "before" for the same reason: it counts only the marks from the
        // tested write.
        QSignalSpy marks(b, &QxButton::PropertyChanged);
        properties()[property].write(b, value);
        QCOMPARE(properties()[property].read(b), kept);
        QStringList keys;
        // The first argument of PropertyChanged is the stored key that was marked.
        for (const auto& m : marks) keys << m.at(0).toString();
        // An empty "marked" demands no signal at all. A non-empty one only demands that the key
        // appears among possibly several marks.
        if (marked.isEmpty()) QVERIFY2(keys.isEmpty(), qPrintable(keys.join(',')));
        else QVERIFY2(keys.contains(marked), qPrintable(keys.join(',')));
        // Exactly one message is expected, or none, and a message must carry the Information icon.
        QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) QCOMPARE(boxes.shown.front().icon, BoxIcon::Information);
    }

    // What a property browser lists: the properties in their order, each with
    // its description, the categories that Caption, Enabled and Font open; a
    // write through the meta-object runs the property's write rule.
    void propertiesForPropertyBrowsers() {
        const QMetaObject& mo = QxButton::staticMetaObject;
        QStringList names;
        // propertyOffset() skips the properties inherited from QWidget and QObject, so the list
        // holds QxButton's own properties in declaration order.
        for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) names << QString::fromLatin1(mo.property(i).name());
        QCOMPARE(names, (QStringList{"ButtonStyle", "Mode", "Caption", "CaptionAlign", "CaptionStyle", "CustomClick", "ButtonShape",
                                     "Picture", "PictureAlign", "Enabled", "ShowFocusRect", "Value", "PictureSize", "MousePointer",
                                     "MouseIcon", "Font", "FontStyle", "ForeColor", "BackColor", "GradientColor", "GradientMode",
                                     "ResetDefaultColors", "HoverColorLocks", "HoverForeColor", "HoverBackColor"}));
        // The description of a property is the class-info entry named like it; a missing entry
        // gives an empty string.
        auto info = [&mo](const QString& key) {
            const int i = mo.indexOfClassInfo(key.toLatin1().constData());
            return i < 0 ? QString() : QString::fromUtf8(mo.classInfo(i).value());
        };
        for (const QString& n : names) QVERIFY2(!info(n).isEmpty(), qPrintable(n + " has no description"));
        QCOMPARE(info("Caption"), QStringLiteral("The caption of the button. Double pipe (||) is a line break."));
        QCOMPARE(info("ForeColor"), QStringLiteral("The color of the caption's font ."));
        QCOMPARE(info("HoverBackColor"), QStringLiteral("Color of button background when mouse is hovering over it. Affects the HoverLockColors property."));
        // Categories are class-info entries keyed "<name>.category", and their value starts with a
        // semicolon.
        QCOMPARE(info("Caption.category"), QStringLiteral(";Appearance"));
        QCOMPARE(info("Enabled.category"), QStringLiteral(";Behavior"));
        QCOMPARE(info("Font.category"), QStringLiteral(";Font"));

        QxButton* b = form->add(QRect(10, 10, 100, 30));
        // A write through the meta-object takes the same rule as the setter: 8 is out of range and
        // the default 2 stays.
        b->setProperty("ButtonStyle", 8);
        QCOMPARE(b->property("ButtonStyle").toInt(), 2);
        // Setting BackColor through the meta-object also moves the unlocked hover back colour,
        // exactly as setBackColor does in hoverColourLocks.
        b->setProperty("BackColor", 0x0000C000u);
        QCOMPARE(b->HoverBackColor(), 0x0000C000u);
        QCOMPARE(b->property("PictureSize").toInt(), int(QxButton::Size16));
    }

    void accessKeyFollowsTheLastAmpersand_data() {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("key");
        // The key is the character after the last ampersand. In "A&&B" the last one is at index 2,
        // so the key is 'B'.
        QTest::newRow("after the last one") << QStringList{"A&&B"} << "B";
        // "OK&" ends in an ampersand and gives no key; it also drops the 'X' taken from "&X".
        QTest::newRow("one at the end gives none") << QStringList{"&X", "OK&"} << "";
        // A caption with no ampersand leaves the earlier key in place.
        QTest::newRow("a caption without one keeps the key") << QStringList{"&Save", "Saved"} << "S";
    }
    void accessKeyFollowsTheLastAmpersand() {
        QFETCH(QStringList, captions);
        QFETCH(QString, key);
        QxButton* b = form->add(QRect(10, 10, 100, 30));
        for (const QString& c : captions) b->setCaption(c);
        // An empty expected key means a null QChar.
        QCOMPARE(b->accessKey(), key.isEmpty() ? QChar() : key.at(0));
        // The caption is kept as written, ampersands included.
        QCOMPARE(b->Caption(), captions.last());
    }

    // The hover colours follow the plain ones until set to something else.
    void hoverColourLocks_data() {
        // "stored" is a comma-separated list of key:value pairs written into the standard bag
        // before the button is built. Values starting with "&H" are colours.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<Step>("steps");
        QTest::addColumn<quint32>("hoverBack");
        QTest::addColumn<quint32>("hoverFore");
        QTest::addColumn<int>("locks");
        // With no lock, a new back colour carries over to the hover back colour, and the hover
        // fore colour keeps the default 0x80000012.
        QTest::newRow("back colour followed") << "" << Step([](QxButton* b) { b->setBackColor(0x0000C000); }) << 0x0000C000u << 0x80000012u << 0;
        QTest::newRow("fore colour followed") << "" << Step([](QxButton* b) { b->setForeColor(0x000000C0); }) << 0x8000000Fu << 0x000000C0u << 0;
        // The stored cBHover 0x00123456 is not what comes back: with Gradient 1, the hover back
        // colour reads the gradient colour 0x00FF0000 and lock bit 1 is set.
        QTest::newRow("gradient colour taken when a gradient is on") << "Gradient:1,cGradient:&H00FF0000&,cBHover:&H00123456&" << Step([](QxButton* b) {
            b->setBackColor(0x0000C000);
        }) << 0x00FF0000u << 0x80000012u << 1;
        // Setting the hover back colour first sets lock bit 1, so the later back colour does not
        // carry over.
        QTest::newRow("own hover back colour kept") << "" << Step([](QxButton* b) {
            b->setHoverBackColor(0x00FF8080);
            b->setBackColor(0x0000C000);
        }) << 0x00FF8080u << 0x80000012u << 1;
        // The hover fore colour uses lock bit 2 the same way.
        QTest::newRow("own hover fore colour kept") << "" << Step([](QxButton* b) {
            b->setHoverForeColor(0x000000C0);
            b->setForeColor(0x00000000);
        }) << 0x8000000Fu << 0x000000C0u << 2;
        // Both locks together give 1 + 2 = 3.
        QTest::newRow("both kept") << "" << Step([](QxButton* b) {
            b->setHoverBackColor(0x00FF8080);
            b->setHoverForeColor(0x000000C0);
        }) << 0x00FF8080u << 0x000000C0u << 3;
        // The first write sets bit 1. Writing the plain back colour afterwards does not clear it,
        // yet the hover back colour reads the plain value.
        QTest::newRow("a hover colour equal to the plain one sets no lock") << "" << Step([](QxButton* b) {
            b->setHoverBackColor(0x00FF8080);
            b->setHoverBackColor(0x8000000F);
        }) << 0x8000000Fu << 0x80000012u << 1;
        // Writing 0 to the locks brings the plain colours back at once.
        QTest::newRow("clearing the locks brings the plain colours back") << "" << Step([](QxButton* b) {
            b->setHoverBackColor(0x00FF8080);
            b->setHoverForeColor(0x000000C0);
            b->setHoverColorLocks(0);
        }) << 0x8000000Fu << 0x80000012u << 0;
        // With gradient mode 2, writing the gradient colour moves the hover back colour to it
        // without setting a lock.
        QTest::newRow("gradient colour written with the gradient on") << "" << Step([](QxButton* b) {
            b->setGradientMode(2);
            b->setGradientColor(0x00C0C0C0);
        }) << 0x00C0C0C0u << 0x80000012u << 0;
    }
    void hoverColourLocks() {
        QFETCH(QString, stored);
        QFETCH(Step, steps);
        QFETCH(quint32, hoverBack);
        QFETCH(quint32, hoverFore);
        QFETCH(int, locks);
        // Starting from the standard bag, only the listed keys differ from a default button.
        PropertyBag bag = QxButton::standardBag();
        for (const QString& kv : stored.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // section() splits at the first colon, so any further colons stay in the value.
            const QString k = kv.section(QLatin1Char(':'), 0, 0), v = kv.section(QLatin1Char(':'), 1);
            // For "&H00FF0000&", mid(2, 8) takes the eight hex digits between "&H" and the closing
            // "&", giving 0x00FF0000. Other values go through toInt, where text that is not a
            // number gives 0.
            if (v.startsWith(QLatin1String("&H"))) bag.writeColor(k, v.mid(2, 8).toUInt(nullptr, 16));
            else bag.writeInt(k, v.toInt());
        }
        QxButton* b = form->add(QRect(10, 10, 100, 30), bag);
        steps(b);
        QCOMPARE(b->HoverBackColor(), hoverBack);
        QCOMPARE(b->HoverForeColor(), hoverFore);
        QCOMPARE(b->HoverColorLocks(), locks);
    }

    void unchangedForeColourIsNoWrite() {
        QxButton* b = form->add(QRect(10, 10, 100, 30));
        QSignalSpy marks(b, &QxButton::PropertyChanged);
        // Writing the current fore colour marks nothing, but the back colour below is marked even
        // when unchanged.
        b->setForeColor(b->ForeColor());
        QCOMPARE(marks.count(), 0);
        b->setBackColor(b->BackColor());  // a back colour is always written
        QVERIFY(marks.count() > 0);
    }

    void modeChangesMoveTheButtonInAndOutOfItsGroup() {
        // Both buttons are added to the same form, so in option mode they share one group.
        QxButton* a = form->add(QRect(10, 10, 100, 30));
        QxButton* b = form->add(QRect(10, 50, 100, 30));
        a->setMode(QxButton::OptionButtonMode);
        b->setMode(QxButton::OptionButtonMode);
        a->setValue(true);
        // Selecting b clears a.
        b->setValue(true);
        QVERIFY(!a->Value());  // one selection per group
        // Leaving option mode clears b's value.
        b->setMode(QxButton::CommandButtonMode);
        QVERIFY(!b->Value());  // a command button is never checked
        a->setValue(true);
        // Back in option mode, b rejoins the group, so selecting it clears a again.
        b->setMode(QxButton::OptionButtonMode);
        b->setValue(true);
        QVERIFY(!a->Value());
    }

    void newButtonOfAFormDesigner() {
        qApp->setProperty("copyright", QStringLiteral("Pelora 工作室  版权所有"));
        auto* parent = new QWidget(form);
        QFont f(QStringLiteral("Serif"), 11);
        parent->setFont(f);
        std::unique_ptr<QxButton> b(QxButton::newInstance(parent));
        qApp->setProperty("copyright", QVariant());
        QCOMPARE(b->Caption(), QStringLiteral("Pelora 工作室  版权所有"));
        // A designer button starts at ButtonStyle 0, whereas buttons added through the fixture
        // start at 2.
        QCOMPARE(b->ButtonStyle(), 0);
        QCOMPARE(b->CaptionAlign(), 2);
        QVERIFY(b->ShowFocusRect());
        QCOMPARE(b->BackColor(), 0x8000000Fu);
        QCOMPARE(b->HoverBackColor(), 0x8000000Fu);
        QCOMPARE(b->HoverForeColor(), 0x80000012u);
        QCOMPARE(b->GradientColor(), 0u);
        // The font is taken from the parent at 11 points.
        QCOMPARE(b->Font().pointSizeF(), 11.0);
        // Saved: what differs from the defaults, and what is always stored.
        const PropertyBag bag = b->WriteProperties();
        QStringList keys = bag.keys();
        keys.sort();
        QCOMPARE(keys, (QStringList{"Caption", "Font", "ImgSize", "Mode", "Value", "cBack", "cGradient"}));
        // The fallback 1 passed to readColor shows that cGradient is really stored, holding 0,
        // rather than missing.
        QCOMPARE(bag.readColor(QStringLiteral("cGradient"), 1), 0u);
    }

    // Saved and loaded again, a button comes back as it was; defaults are not stored.
    void saveAndLoadRoundTrip_data() {
        QTest::addColumn<Step>("setup");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("notStored");
        // Alignment 0 differs from the default 2, so CapAlign is saved.
        QTest::newRow("left caption") << Step([](QxButton* b) { b->setCaptionAlign(0); }) << QStringList{"CapAlign"} << QStringList{};
        // The caption is saved, but the default centred alignment is not.
        QTest::newRow("centred caption") << Step([](QxButton* b) { b->setCaption(QStringLiteral("&确定")); })
                                         << QStringList{"Caption"} << QStringList{"CapAlign"};
        // A hover back colour that only follows the back colour sets no lock, so neither cBhover
        // nor LockHover is saved.
        QTest::newRow("hover back like the back colour") << Step([](QxButton* b) { b->setBackColor(0x0000C000); })
                                                         << QStringList{"cBack"} << QStringList{"cBhover", "LockHover"};
        QTest::newRow("own hover colours") << Step([](QxButton* b) {
            b->setHoverBackColor(0x00FF8080);
            b->setHoverForeColor(0x000000C0);
        }) << QStringList{"cBhover", "cFHover", "LockHover"} << QStringList{};
        QTest::newRow("picture") << Step([](QxButton* b) {
            b->setPicture(opaque(16, 16));
            b->setPictureAlign(3);
            b->setPictureSize(1);
        }) << QStringList{"Image", "ImgAlign", "ImgSize"} << QStringList{};
        // Mode 2 is the option-button mode used by Value here. Disabling makes Enabled a saved
        // key.
        QTest::newRow("option button, disabled") << Step([](QxButton* b) {
            b->setMode(2);
            b->setValue(true);
            b->setEnabled(false);
        }) << QStringList{"Mode", "Value", "Enabled"} << QStringList{};
        QTest::newRow("gradient, engraved, moving") << Step([](QxButton* b) {
            b->setGradientMode(4);
            b->setGradientColor(0x00FFC0C0);
            b->setCaptionStyle(1);
            b->setCustomClick(3);
            b->setButtonStyle(7);
            b->setButtonShape(2);
        }) << QStringList{"Gradient", "cGradient", "CapStyle", "CustomClick", "BackStyle", "Shape"} << QStringList{};
        // Setting only a mouse icon also makes mPointer part of the saved form.
        QTest::newRow("custom pointer") << Step([](QxButton* b) {
            b->setMouseIcon(withAlpha(16, 16));
        }) << QStringList{"mIcon", "mPointer"} << QStringList{};
    }
    void saveAndLoadRoundTrip() {
        QFETCH(Step, setup);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, notStored);
        // The button is larger than in the other tests, so shape and picture have room.
        QxButton* a = form->add(QRect(10, 10, 120, 40));
        setup(a);
        const PropertyBag bag = a->WriteProperties();
        for (const QString& k : stored) QVERIFY2(bag.keys().contains(k), qPrintable(k + " missing: " + bag.keys().join(',')));
        for (const QString& k : notStored) QVERIFY2(!bag.contains(k), qPrintable(k + " stored"));
        // Through JSON, as a form description keeps it, onto a form of its own.
        const PropertyBag back = PropertyBag::fromJson(QJsonDocument::fromJson(QJsonDocument(bag.toJson()).toJson()).object());
        // A second form on the stack, destroyed when this test function returns; a button loads
        // without the original's form.
        test::ButtonForm other;
        QxButton* b = other.add(QRect(10, 60, 120, 40), back);
        QCOMPARE(b->Caption(), a->Caption());
        QCOMPARE(b->accessKey(), a->accessKey());
        QCOMPARE(b->CaptionAlign(), a->CaptionAlign());
        QCOMPARE(b->CaptionStyle(), a->CaptionStyle());
        QCOMPARE(b->ButtonStyle(), a->ButtonStyle());
        QCOMPARE(b->ButtonShape(), a->ButtonShape());
        QCOMPARE(b->Mode(), a->Mode());
        QCOMPARE(b->Value(), a->Value());
        QCOMPARE(b->Enabled(), a->Enabled());
        QCOMPARE(b->CustomClick(), a->CustomClick());
        QCOMPARE(b->BackColor(), a->BackColor());
        QCOMPARE(b->ForeColor(), a->ForeColor());
        QCOMPARE(b->HoverBackColor(), a->HoverBackColor());
        QCOMPARE(b->HoverForeColor(), a->HoverForeColor());
        QCOMPARE(b->HoverColorLocks(), a->HoverColorLocks());
        QCOMPARE(b->GradientColor(), a->GradientColor());
        QCOMPARE(b->GradientMode(), a->GradientMode());
        QCOMPARE(b->PictureAlign(), a->PictureAlign());
        QCOMPARE(b->PictureSize(), a->PictureSize());
        // Pixmaps are compared as QImage, which compares the pixel data.
        QCOMPARE(b->picture().toImage(), a->picture().toImage());
        QCOMPARE(b->MousePointer(), a->MousePointer());
        QCOMPARE(b->Font(), a->Font());
    }

    // Stored forms hold their keys in lower case; the hover back colour is
    // written "cBhover" and read "cBHover".
    void keysAreReadWithoutRegardToCase() {
        // Every key is lower case, colours are "&H...&" strings, and Value and focus are JSON
        // booleans.
        const QByteArray json = R"({"caption":"重设","capalign":1,"backstyle":2,"cfhover":"&H000000C0&","cgradient":"&H00FF0000&",
                                    "gradient":1,"cback":"&H0000C000&","cbhover":"&H00FF8080&","lockhover":1,"mode":0,"value":false,
                                    "imgsize":24,"focus":false,"capstyle":2})";
        const PropertyBag bag = PropertyBag::fromJson(QJsonDocument::fromJson(json).object());
        QxButton* b = form->add(QRect(10, 10, 100, 30), bag);
        QCOMPARE(b->Caption(), QStringLiteral("重设"));
        QCOMPARE(b->CaptionAlign(), 1);
        QCOMPARE(b->HoverForeColor(), 0x000000C0u);
        QCOMPARE(b->GradientColor(), 0x00FF0000u);
        QCOMPARE(b->GradientMode(), 1);
        QCOMPARE(b->BackColor(), 0x0000C000u);
        QCOMPARE(b->HoverBackColor(), 0x00FF8080u);
        QCOMPARE(b->HoverColorLocks(), 1);
        // Stored "imgsize" 24 reads back as PictureSize 1, while 20 in loadingFallsBackToDefaults
        // loads as 0.
        QCOMPARE(b->PictureSize(), 1);
        QVERIFY(!b->ShowFocusRect());
        QCOMPARE(b->CaptionStyle(), 2);
        // Saving writes the mixed-case "cBhover", although the key was loaded as "cbhover".
        QVERIFY(b->WriteProperties().keys().contains(QStringLiteral("cBhover")));
    }

    // Values out of their ranges load as the defaults; a missing font leaves the parent's.
    void loadingFallsBackToDefaults() {
        auto* parent = new QWidget(form);
        // The parent has a 13-point font, which the button takes because the JSON has no Font key.
        parent->setGeometry(0, 0, 300, 200);
        QFont f(QStringLiteral("Serif"), 13);
        parent->setFont(f);
        parent->show();
        // Every value lies outside its property's range. Value true does not survive, because the
        // rejected Mode 5 leaves a command button.
        const QByteArray json = R"({"BackStyle":9,"Mode":5,"CapAlign":-1,"Shape":12,"ImgSize":20,"ImgAlign":8,"Gradient":6,
                                    "CustomClick":10,"CapStyle":4,"LockHover":9,"cBack":"&H12345678&","mPointer":70000,"Value":true})";
        // Built straight from a bag by the constructor, not through the fixture's add().
        auto* b = new QxButton(PropertyBag::fromJson(QJsonDocument::fromJson(json).object()), parent);
        QCOMPARE(b->ButtonStyle(), 0);
        QCOMPARE(b->Mode(), 0);
        QVERIFY(!b->Value());
        QCOMPARE(b->CaptionAlign(), 2);
        QCOMPARE(b->ButtonShape(), 0);
        QCOMPARE(b->PictureSize(), 0);
        QCOMPARE(b->PictureAlign(), 0);
        QCOMPARE(b->GradientMode(), 0);
        QCOMPARE(b->CustomClick(), 0);
        QCOMPARE(b->CaptionStyle(), 0);
        QCOMPARE(b->HoverColorLocks(), 0);
        // An out-of-range colour such as &H12345678& loads as the default back colour.
        QCOMPARE(b->BackColor(), 0x8000000Fu);
        QCOMPARE(b->MousePointer(), 0);
        QCOMPARE(b->Font(), f);
        // Numbers beyond 64 bits are out of range too.
        const QByteArray huge = R"({"Mode":1e30,"CapAlign":-1e30,"mPointer":1e300})";
        auto* h = new QxButton(PropertyBag::fromJson(QJsonDocument::fromJson(huge).object()), parent);
        QCOMPARE(h->Mode(), 0);
        QCOMPARE(h->CaptionAlign(), 2);
        QCOMPARE(h->MousePointer(), 0);
        // A stored font wins over the parent's.
        PropertyBag withFont;
        // A bold 9-point font stored in the bag replaces the parent's 13-point one.
        withFont.writeFont(QStringLiteral("Font"), QFont(QStringLiteral("Sans"), 9, QFont::Bold));
        auto* c = new QxButton(withFont, parent);
        QCOMPARE(c->Font().pointSizeF(), 9.0);
        QVERIFY(c->Font().bold());
        // FontStyle reads 2 for this bold font.
        QCOMPARE(c->FontStyle(), 2);
    }

    void storedPointerWinsOverTheIcon() {
        PropertyBag bag;
        // The bag holds an icon together with mPointer 0, and 0 is kept: an icon does not force a
        // pointer value.
        bag.writePicture(QStringLiteral("mIcon"), withAlpha(16, 16));
        bag.writeInt(QStringLiteral("mPointer"), 0);
        QCOMPARE(form->add(QRect(0, 0, 50, 20), bag)->MousePointer(), 0);
        // The same bag is rewritten with pointer 99, and the second button takes it.
        bag.writeInt(QStringLiteral("mPointer"), 99);
        QxButton* b = form->add(QRect(0, 30, 50, 20), bag);
        QCOMPARE(b->MousePointer(), 99);
        // The cursor is built from the icon picture.
        QCOMPARE(b->cursor().shape(), Qt::BitmapCursor);
        // An opaque picture is no icon: refused, the old icon stays.
        ScriptedPrompt boxes;
        b->setDesignMode(&boxes);
        // The opaque picture is refused with the titled message; the icon loaded from the bag and
        // pointer 99 both remain.
        b->setMouseIcon(opaque(16, 16));
        QCOMPARE(boxes.shown.size(), size_t(1));
        QCOMPARE(boxes.shown.front().title, QStringLiteral("Select .ico Or .cur Files Only"));
        QVERIFY(!b->MouseIcon().isNull());
        QCOMPARE(b->MousePointer(), 99);
    }

    void wrongTypesAreReadErrors() {
        // A string where a number is expected makes the constructor throw rather than fall back to
        // a default.
        const PropertyBag bag = PropertyBag::fromJson(QJsonDocument::fromJson(R"({"BackStyle":"two"})").object());
        QVERIFY_THROWS_EXCEPTION(PropertyBagError, QxButton(bag, form));
        // A picture whose file cannot be found also throws.
        const PropertyBag pic = PropertyBag::fromJson(QJsonDocument::fromJson(R"({"Image":{"file":":/no/such.png"}})").object());
        QVERIFY_THROWS_EXCEPTION(PropertyBagError, QxButton(pic, form));
        // A top-level JSON array is not a form description and throws.
        QVERIFY_THROWS_EXCEPTION(PropertyBagError, FormDescription::fromJson("[1, 2]"));
    }

    // The main window's description holds its seven picture buttons.
    void mainWindowFormDescription() {
        // The description is looked up by form name, and each button by its indexed name, "(0)" to
        // "(6)".
        const FormDescription& f = FormDescription::named(QStringLiteral("frmMain"));
        for (int i = 0; i < 7; ++i) {
            const QString name = QStringLiteral("qxButtons_Hmain(%1)").arg(i);
            QVERIFY2(f.contains(name), qPrintable(name));
            // fromForm builds the named button from the named form description, with the test form
            // as parent; the unique_ptr deletes it at the end of each pass.
            std::unique_ptr<QxButton> b(QxButton::fromForm(QStringLiteral("frmMain"), name, form));
            QCOMPARE(b->objectName(), name);
            QCOMPARE(b->ButtonStyle(), 2);
            QCOMPARE(b->Mode(), 0);
            QCOMPARE(b->CaptionAlign(), 2);
            QCOMPARE(b->PictureAlign(), 4);
            QCOMPARE(b->PictureSize(), int(QxButton::Size32));
            QVERIFY(!b->picture().isNull());
            QVERIFY(b->Caption().isEmpty());
        }
        // A button the description does not list is the standard one.
        std::unique_ptr<QxButton> other(QxButton::fromForm(QStringLiteral("frmMain"), QStringLiteral("qxButtons_Htouzhu(0)"), form));
        QCOMPARE(other->objectName(), QStringLiteral("qxButtons_Htouzhu(0)"));
        QCOMPARE(other->ButtonStyle(), 2);
        QCOMPARE(other->BackColor(), QxButton::kButtonFace);
    }
};

// Supplies main() with the application object the widget tests need. The test class is declared in
// this .cpp, so its moc output is included at the end.
QTEST_MAIN(ButtonPropertiesTest)
#include "button_properties_test.moc"
