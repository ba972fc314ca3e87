add_compile_options(-Wall -Wextra -Wshadow -Wconversion)
# Records are C structs, and a designated initialiser zeroes the fields it leaves out on purpose.
add_compile_options(-Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-Wno-sign-conversion) # as GCC reads -Wconversion in C++
endif()
if(VXGEO_WERROR)
    add_compile_options(-Werror)
endif()

# Tolerance tests and stored bytes depend on rounding, so every build must round alike.
add_compile_options(-ffp-contract=off -fno-math-errno)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    add_compile_options(-msse2 -mfpmath=sse)
    if(WIN32)
        add_compile_options(-mincoming-stack-boundary=2) # hosts align the stack to 4 bytes only
    endif()
endif()

if(VXGEO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
if(VXGEO_SANITIZE_THREADS)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
