// What every public header needs: C linkage and the mark of an exported name.
#ifndef VXGEO_API_H
#define VXGEO_API_H

#include <stdint.h>

#if !defined(_WIN32)
#define VXGEO_API __attribute__((visibility("default")))
#elif defined(VXGEO_BUILDING)
#define VXGEO_API __declspec(dllexport)
#else
#define VXGEO_API __declspec(dllimport)
#endif

#ifdef __cplusplus
#define VXGEO_BEGIN_C extern "C" {
#define VXGEO_END_C }
#else
#define VXGEO_BEGIN_C
#define VXGEO_END_C
#endif

#endif
