// What the module gives to the program that loads it.

#include "core/export/gis_writers.h"
#include "gis/writers.h"

namespace {

constexpr tessel::exports::GisWriters kWriters{
    tessel::exports::WriteGeoJson,
    tessel::exports::WriteGpx,
    tessel::exports::WriteKml,
    tessel::exports::WriteGeoPackage,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const tessel::exports::GisWriters* tessel_gis_writers() {
    return &kWriters;
}
