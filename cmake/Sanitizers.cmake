if(VALKOR_SANITIZE)
    # GCC's undefined group leaves out float-to-integer conversions past the target's range; data files
    # feed such conversions (positions, timings), so they are checked too.
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined,float-cast-overflow)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
    # The sanitizers' metadata brings millions of relative relocations; packed, each test program is a
    # third smaller, which keeps the whole test tree within a CI machine's disk.
    include(CheckLinkerFlag)
    check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" VALKOR_HAS_PACKED_RELOCS)
    if(VALKOR_HAS_PACKED_RELOCS)
        add_link_options(-Wl,-z,pack-relative-relocs)
    endif()
endif()
