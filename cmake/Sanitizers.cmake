if(VALKOR_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    # The sanitizers' metadata brings millions of relative relocations; packed, each test program is a
    # third smaller, which keeps the whole test tree within a CI machine's disk.
    include(CheckLinkerFlag)
    check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" VALKOR_HAS_PACKED_RELOCS)
    if(VALKOR_HAS_PACKED_RELOCS)
        add_link_options(-Wl,-z,pack-relative-relocs)
    endif()
endif()
