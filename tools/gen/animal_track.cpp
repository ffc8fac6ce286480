/*
 * Moves a tagged animal by random steps and turns each NextMessage call into one transmission's
 * bytes: every seventeenth call an error report that leaves the position alone, any other a fix
 * message on the walked position, enciphered per the transmitter's cipher. One mt19937 seeded in
 * the constructor draws every random value, so a seed and call sequence repeat the same bytes.
 */
#include "animal_track.h"

#include "core/time/calendar_time.h"

namespace tessel::gen {

AnimalTrack::AnimalTrack(Transmitter transmitter, std::int32_t longitude, std::int32_t latitude, std::uint32_t seed)
    : transmitter_(transmitter), longitude_(longitude), latitude_(latitude), random_(seed) {}

void AnimalTrack::Walk() {
    // Each axis moves by -40 to 40 units, both ends included.
    std::uniform_int_distribution<std::int32_t> step(-40, 40);
    longitude_ += step(random_);
    latitude_ += step(random_);
}

std::vector<std::uint8_t> AnimalTrack::NextMessage(std::uint32_t txTime) {
    ++sent_;
    std::vector<std::uint8_t> bytes;
    std::uniform_int_distribution<int> percent(0, 99);
    if (sent_ % 17 == 0) {
        bytes = msgenc::EncodeErrorReport(static_cast<std::uint8_t>(percent(random_)), 7, txTime - 600);
        // Error reports are enciphered with the plain seed.
        if (transmitter_.cipher != Cipher::None) msgenc::EncipherType1(bytes, transmitter_.seed);
    } else {
        Walk();
        // The newest fix was taken in the hour before the transmission, a few minutes past the hour.
        const std::uint32_t fixTime =
            (txTime / 3600 - 1) * 3600 + 60u * static_cast<std::uint32_t>(percent(random_) % 4);
        const CalendarTime c = SecondsToCalendar(fixTime);
        msgenc::FixMessage m;
        m.format = transmitter_.format;
        m.length = transmitter_.length;
        m.longitude = longitude_;
        m.latitude = latitude_;
        m.dayOfYear = c.dayOfYear;
        m.hour = c.hour;
        m.minute = c.minute;
        std::int32_t dLon = 0;
        std::int32_t dLat = 0;
        std::uniform_int_distribution<std::int32_t> step(-40, 40);
        // Five later fixes, each offset summed from the steps before it, with a value from 0 to 3
        // and a 5 % chance of being lost.
        for (int k = 1; k < 6; ++k) {
            dLon += step(random_);
            dLat += step(random_);
            const bool lost = percent(random_) < 5;  // a fix the receiver could not get
            m.laterFixes.push_back({dLon, dLat, static_cast<std::uint8_t>(percent(random_) % 4), lost});
        }
        bytes = msgenc::EncodeFixMessage(m);
        if (transmitter_.cipher == Cipher::Type1) msgenc::EncipherType1(bytes, transmitter_.seed);
        if (transmitter_.cipher == Cipher::Type2) {
            // The transmitter's clock runs a few seconds off the receiving system's.
            const auto drift = static_cast<std::uint32_t>(percent(random_) % 7) - 3u;
            msgenc::EncipherType2(bytes, transmitter_.seed, txTime + drift);
        }
    }
    // The leading byte is the engine output's low eight bits, inserted after enciphering so it
    // stays plain.
    if (transmitter_.leadingByte) bytes.insert(bytes.begin(), static_cast<std::uint8_t>(random_()));
    return bytes;
}

}  // namespace tessel::gen
