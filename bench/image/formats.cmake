# giflib and libtiff (Debian libgif-dev, libtiff-dev) decode beside ours.
find_package(GIF REQUIRED)
find_package(TIFF REQUIRED)
kx_bench(bench_image_formats SOURCES FormatsBench.cpp
  LIBS kx_image kx_image_formats kx_image_base kx_support GIF::GIF TIFF::TIFF)
