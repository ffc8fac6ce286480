/*
 * Checks how single transmissions are read before any fix is decoded. It covers the 31-byte cap
 * and time texts of TransmissionMessage, what makes eleven bytes an ErrorReport and how those
 * bytes are deciphered, and which lengths and first bits GpsFixMessage accepts as a GPS message.
 * An unknown time, 0xFFFFFFFF or anything negative as signed, shows as "Error" rather than a date.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/decode/error_report.h"
#include "core/decode/gps_fix_message.h"
#include "decode_fixtures.h"
#include "msgenc/message_encoder.h"

namespace tessel {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(TransmissionMessage, KeepsAtMost31BytesAndShowsTheTransmissionTime) {
    const Bytes bytes(32, 0x11);
    const TransmissionMessage m(bytes, test::At(2009, 3, 7, 5, 4, 9));
    EXPECT_EQ(m.Length(), 31);
    EXPECT_EQ(m.TxDateText(), "2009.03.07");
    EXPECT_EQ(m.TxTimeText(), "05:04:09");
    const TransmissionMessage unknown(bytes, 0xFFFFFFFF);
    EXPECT_EQ(unknown.TxDateText(), "Error");
    EXPECT_EQ(unknown.TxTimeText(), "Error");
}

TEST(ErrorReport, ElevenBytesStartingF000AreAnErrorReport) {
    const Bytes bytes = msgenc::EncodeErrorReport(3, 7, test::At(2009, 3, 7, 5, 4, 9));
    // Pins the encoder's exact eleven bytes, F0 00 followed by the two codes and the report time,
    // so the decoder is checked against this layout.
    EXPECT_EQ(bytes, (Bytes{0xF0, 0x00, 0x03, 0x07, 0x49, 0xB2, 0x00, 0x49, 0, 0, 0}));
    const ErrorReport report(bytes, 0, 0, 0);
    EXPECT_TRUE(report.IsErrorReport());
    EXPECT_EQ(report.ErrorText(), "Err:003-007");
    EXPECT_EQ(report.ErrorDateText(), "2009.03.07");
    EXPECT_EQ(report.ErrorTimeText(), "05:04:09");
}

TEST(ErrorReport, ReportTimeNegativeAsSignedIsError) {
    const ErrorReport report(msgenc::EncodeErrorReport(255, 0, 0x80000000), 0, 0, 0);
    EXPECT_EQ(report.ErrorText(), "Err:255-000");
    EXPECT_EQ(report.ErrorDateText(), "Error");
    EXPECT_EQ(report.ErrorTimeText(), "Error");
}

TEST(ErrorReport, IsDecipheredWithThePlainSeedForBothTypes) {
    // Types 1 and 2 both decipher an error report with the plain seed. With type 0 the enciphered
    // bytes are left alone and fail the F000 check.
    for (std::uint16_t type : {1, 2}) {
        Bytes bytes = msgenc::EncodeErrorReport(1, 2, 0);
        msgenc::EncipherType1(bytes, 0x1234);
        EXPECT_FALSE(ErrorReport(bytes, 0, 0, 0x1234).IsErrorReport());
        EXPECT_TRUE(ErrorReport(bytes, 0, type, 0x1234).IsErrorReport()) << type;
    }
    // Only 11-byte messages are deciphered.
    Bytes twelve = msgenc::EncodeErrorReport(1, 2, 0);
    twelve.push_back(0);
    msgenc::EncipherType1(twelve, 0x1234);
    EXPECT_NE(ErrorReport(twelve, 0, 1, 0x1234).Message()[0], 0xF0);
}

TEST(GpsFixMessage, GpsMessageNeedsGpsLengthFirstBitZeroAndKnownTime) {
    const PttParameterImage image = test::ManualImage(30, test::kMinutes);
    PttDecoding ptt;
    ptt.parameters = &image;
    ptt.isManual = true;
    const std::uint32_t t = test::At(2009, 3, 7);
    // These seven lengths are the GPS lengths, the same list round_trip_test draws from.
    // Neighbours such as 10, 12, 20 and 29 to 31 are refused.
    for (std::size_t length : {11, 15, 19, 23, 24, 27, 28})
        EXPECT_TRUE(GpsFixMessage(Bytes(length, 0), t, ptt, {}).IsGpsMessage()) << length;
    for (std::size_t length : {0, 10, 12, 20, 29, 30, 31})
        EXPECT_FALSE(GpsFixMessage(Bytes(length, 0), t, ptt, {}).IsGpsMessage()) << length;
    EXPECT_FALSE(GpsFixMessage(Bytes(11, 0), 0xFFFFFFFF, ptt, {}).IsGpsMessage());
    Bytes marked(11, 0);
    marked[0] = 0x80;
    EXPECT_FALSE(GpsFixMessage(marked, t, ptt, {}).IsGpsMessage());
}

TEST(GpsFixMessage, AMessageOfNoGpsLengthIsLeftEnciphered) {
    const PttParameterImage image = test::ManualImage(30, test::kMinutes);
    PttDecoding ptt;
    ptt.parameters = &image;
    ptt.encryptionType = 1;
    ptt.seed = 0x4321;
    const Bytes bytes(12, 0x5A);
    // Deciphering is skipped for a length that is not a GPS length, even with encryption type 1
    // and a seed set.
    const GpsFixMessage v(bytes, 0, ptt, {});
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), v.Message().begin()));
}

}  // namespace
}  // namespace tessel
