// The Data Source dialog's port box: the ports of the machine at each showing, stable names
// first; a device path can be typed and is kept as typed.

#include <QComboBox>
#include <QLineEdit>

#include "dialogs_fixture.h"
#include "gui/dialogs/data_source_dialog.h"

namespace tessel::test {
namespace {

using gui::DataSourceDialog;

QStringList Items(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
    return items;
}

class PortBoxTest : public DialogsTest {
protected:
    std::filesystem::path Root() const { return Path("root"); }
    void AddTty(const char* tty) const {
        std::filesystem::create_directories(Root() / "sys/class/tty" / tty / "device/driver");
    }
    void AddStableName(const std::string& name, const char* tty) const {
        std::filesystem::create_directories(Root() / "dev/serial/by-id");
        std::filesystem::create_symlink(std::string("../../") + tty, Root() / "dev/serial/by-id" / name);
    }
};

TEST_F(PortBoxTest, IsFilledAnewAtEachShowingWithTheStableNamesFirst) {
    AddTty("ttyS3");
    WriteSettings("[DataSource]\nDevice=KORUB\nComPort=/dev/ttyS3\n");
    DataSourceDialog dialog(settings_, user_.Hooks(), nullptr, Root());
    auto* combo = Child<QComboBox>(dialog, "ComboSerialPort");
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(Items(*combo), QStringList{"/dev/ttyS3"});
    dialog.show();
    dialog.reject();

    // A receiver plugged in while the program runs shows at the next opening; the choice stays.
    AddTty("ttyUSB0");
    AddStableName("usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0", "ttyUSB0");
    dialog.show();
    EXPECT_EQ(Items(*combo), (QStringList{"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0", "/dev/ttyS3",
                                          "/dev/ttyUSB0"}));
    EXPECT_EQ(combo->currentText(), "/dev/ttyS3");
    combo->setCurrentIndex(0);
    Click(dialog, "BtnOk");
    EXPECT_EQ(settings_.ReadString("DataSource", "ComPort", ""),
              "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0");

    // Unplugged: the stable name is no longer listed, but the choice is not lost.
    std::filesystem::remove_all(Root() / "dev/serial");
    dialog.show();
    EXPECT_EQ(Items(*combo), (QStringList{"/dev/ttyS3", "/dev/ttyUSB0"}));
    EXPECT_EQ(combo->currentText(), "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0");
    dialog.reject();
}

TEST_F(PortBoxTest, ATypedDevicePathIsKeptAsTyped) {
    AddTty("ttyS3");
    WriteSettings("[DataSource]\nDevice=KORU-400\nComPort=/dev/ttyS3\n");
    DataSourceDialog dialog(settings_, user_.Hooks(), nullptr, Root());
    dialog.show();
    auto* combo = Child<QComboBox>(dialog, "ComboSerialPort");
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "/dev/receiver");
    Click(dialog, "BtnOk");
    EXPECT_EQ(dialog.Tag(), 1);
    EXPECT_EQ(settings_.ReadString("DataSource", "ComPort", ""), "/dev/receiver");
    EXPECT_EQ(Items(*combo), QStringList{"/dev/ttyS3"});  // typed, not added to the list

    // Saved and not there: a new dialog shows it as it was saved; a name of another system
    // (COM1) is not a device path and leaves the first port selected, as before.
    for (const auto& [saved, shown] : {std::pair{"/dev/receiver", "/dev/receiver"}, {"COM1", "/dev/ttyS3"}}) {
        WriteSettings(std::string("[DataSource]\nDevice=KORUB\nComPort=") + saved + "\n");
        DataSourceDialog reopened(settings_, user_.Hooks(), nullptr, Root());
        reopened.show();
        EXPECT_EQ(Child<QComboBox>(reopened, "ComboSerialPort")->currentText(), shown) << saved;
        reopened.reject();
    }
}

}  // namespace
}  // namespace tessel::test
